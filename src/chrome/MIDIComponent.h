#pragma once

#include "chrome/MIDIComponentListener.h"
#include "chrome/PortList.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The port chooser: an input and an output list, "REFRESH" and "CONNECT". It does
// no MIDI work; its owner fills the lists and answers the buttons.
class MIDIComponent : public juce::Component, public juce::Button::Listener
{
public:
    explicit MIDIComponent(MIDIComponentListener* listener);
    ~MIDIComponent() override;

    // Replaces both lists and selects the given positions (-1: no selection).
    void set(const juce::StringArray& inputs, const juce::StringArray& outputs, int input_index,
             int output_index);

    // The names chosen in the lists (empty: none).
    juce::String chosen_input() const { return input_box.getText(); }
    juce::String chosen_output() const { return output_box.getText(); }

    int preferred_width() const { return natural_width; }
    int preferred_height() const { return natural_height; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

private:
    MIDIComponentListener* listener;
    int natural_width = 0;
    int natural_height = 0;
    juce::Label input_label;
    juce::Label output_label;
    PortList input_box;
    PortList output_box;
    juce::TextButton connect_button;
    juce::TextButton refresh_button;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MIDIComponent)
};
