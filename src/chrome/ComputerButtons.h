#pragma once

#include "chrome/ActionButtons.h"

// "OPEN", "SAVE", "SAVE AS" and "ABOUT": the file commands and the about box.
class ComputerButtons : public ActionButtons
{
public:
    ComputerButtons();
    ~ComputerButtons() override;

    void resized() override;
    void buttonClicked(juce::Button* button) override;

private:
    juce::TextButton open_button;
    juce::TextButton save_button;
    juce::TextButton save_as_button;
    juce::TextButton about_button;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ComputerButtons)
};
