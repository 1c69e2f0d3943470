#pragma once

#include "model/Mode.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The read-only display of the last incoming message that matched a control:
// its name, channel, message type, number and value, with a green lamp that
// lights for 300 ms after every incoming channel message. To assistive technology
// it is one text, the last message in words, read when asked for and never
// announced: messages come far too fast to be told.
class MonitorEditor : public juce::Component
{
public:
    MonitorEditor();
    ~MonitorEditor() override;

    // Shows one message; name is the control's name as it should read.
    void set(const juce::String& name, int channel, Mode mode, int number, int value);
    // Lights the lamp for 300 ms (from the last call), or darkens it at once.
    void set_activity(bool active);

    bool activity() const { return active; }
    int preferred_width() const { return natural_width; }
    int preferred_height() const { return natural_height; }

    // "Knob 6, channel 3, CC 21, value 64"; "no message yet".
    juce::String words() const { return last; }
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    class ActivityTimer : public juce::Timer
    {
    public:
        explicit ActivityTimer(MonitorEditor* owner_monitor) : owner(owner_monitor) {}
        void timerCallback() override;

    private:
        MonitorEditor* owner;
    };

    int natural_width = 0;
    int natural_height = 0;
    juce::Label name_label;
    juce::Label channel_caption;
    juce::Label channel_value;
    juce::Label mode_caption;
    juce::Label mode_value;
    juce::Label number_caption;
    juce::Label number_value;
    juce::Label value_caption;
    juce::Label value_value;
    ActivityTimer activity_timer{this};
    bool active = false;
    juce::String last{"no message yet"};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MonitorEditor)
};
