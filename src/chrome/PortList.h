#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A list of MIDI ports: the framework's combo box, which Space and Alt+Down also
// open (besides Return); in the open list the arrows move and Return chooses. To
// assistive technology it is a combo box titled with its title ("MIDI input"),
// its value the port chosen.
class PortList : public juce::ComboBox
{
public:
    PortList() = default;

    bool keyPressed(const juce::KeyPress& key) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PortList)
};
