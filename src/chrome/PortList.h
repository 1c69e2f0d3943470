#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A list of MIDI ports: the framework's combo box, which Space and Alt+Down also
// open (besides Return); in the open list the arrows move and Return chooses.
class PortList : public juce::ComboBox
{
public:
    PortList() = default;

    bool keyPressed(const juce::KeyPress& key) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PortList)
};
