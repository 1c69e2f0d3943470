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

namespace
{
class ChosenPort : public juce::AccessibilityTextValueInterface
{
public:
    explicit ChosenPort(const juce::ComboBox& owner) : list(owner) {}
    bool isReadOnly() const override { return true; }
    juce::String getCurrentValueAsString() const override { return list.getText(); }
    void setValueAsString(const juce::String&) override {}

private:
    const juce::ComboBox& list;
};
} // namespace

std::unique_ptr<juce::AccessibilityHandler> PortList::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler>(
        *this, juce::AccessibilityRole::comboBox,
        juce::AccessibilityActions().addAction(juce::AccessibilityActionType::press, [this] { showPopup(); }),
        juce::AccessibilityHandler::Interfaces{std::make_unique<ChosenPort>(*this)});
}
