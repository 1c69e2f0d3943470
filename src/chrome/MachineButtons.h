#pragma once

#include "chrome/ActionButtons.h"

// "LOAD FROM ZELTA", "SAVE TO ZELTA", "DISCONNECT ZELTA" and "RESET TO DEFAULT":
// the device commands. While no controller is connected they do nothing, and look
// the same.
class MachineButtons : public ActionButtons
{
public:
    MachineButtons();
    ~MachineButtons() override;

    void resized() override;
    void buttonClicked(juce::Button* button) override;

private:
    juce::TextButton disconnect_button;
    juce::TextButton load_button;
    juce::TextButton save_button;
    juce::TextButton reset_button;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MachineButtons)
};
