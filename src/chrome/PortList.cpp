#include "chrome/PortList.h"

bool PortList::keyPressed(const juce::KeyPress& key)
{
    const bool space = key == juce::KeyPress(juce::KeyPress::spaceKey);
    const bool alt_down = key.getKeyCode() == juce::KeyPress::downKey && key.getModifiers().isAltDown();
    if (space || alt_down)
    {
        showPopup();
        return true;
    }
    return juce::ComboBox::keyPressed(key);
}
