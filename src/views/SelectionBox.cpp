#include "views/SelectionBox.h"

#include "chrome/CustomLookAndFeel.h"
#include "chrome/Palette.h"

SelectionBox::SelectionBox()
{
    setWantsKeyboardFocus(true);
    setMouseClickGrabsKeyboardFocus(true);
}

int SelectionBox::add_choice(const juce::String& text)
{
    choices.add(text);
    if (selected < 0)
        selected = 0;
    return choices.size() - 1;
}

void SelectionBox::set_selected(int index)
{
    if (index == selected)
        return;
    selected = index;
    if (listener != nullptr)
        listener->on_selection(*this, index);
    repaint();
    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent(juce::AccessibilityEvent::valueChanged);
}

namespace
{
class ChoiceValue : public juce::AccessibilityTextValueInterface
{
public:
    ChoiceValue(SelectionBox& owner, std::function<void(const juce::String&)> chooser)
        : box(owner), choose(std::move(chooser))
    {
    }
    bool isReadOnly() const override { return false; }
    juce::String getCurrentValueAsString() const override { return box.text(); }
    void setValueAsString(const juce::String& text) override { choose(text); }

private:
    SelectionBox& box;
    std::function<void(const juce::String&)> choose;
};
} // namespace

std::unique_ptr<juce::AccessibilityHandler> SelectionBox::createAccessibilityHandler()
{
    auto choose = [this](const juce::String& text)
    {
        if (const int index = choices.indexOf(text); index >= 0)
            set_selected(index);
    };
    return std::make_unique<juce::AccessibilityHandler>(
        *this, juce::AccessibilityRole::comboBox,
        juce::AccessibilityActions()
            .addAction(juce::AccessibilityActionType::press, [this] { step(1); })
            .addAction(juce::AccessibilityActionType::focus, [this] { grabKeyboardFocus(); }),
        juce::AccessibilityHandler::Interfaces{std::make_unique<ChoiceValue>(*this, choose)});
}

void SelectionBox::step(int delta)
{
    const int n = choices.size();
    if (selected < 0 || n == 0)
        return;
    // Adding n keeps the sum from going negative at the first choice: with two choices, 0 - 1 + 2
    // gives 1. This holds for any delta of -n or more.
    set_selected((selected + delta + n) % n);
}

void SelectionBox::paint(juce::Graphics& g)
{
    g.fillAll(WHITE_COLOUR);
    if (focused)
    {
        g.setColour(GREEN_COLOUR);
        g.drawRect(getLocalBounds(), 1);
    }
    if (selected >= 0)
    {
        g.setColour(BLACK_COLOUR);
        g.setFont(CustomLookAndFeel::getFont());
        g.drawText(choices[selected], 0, 1, getWidth(), getHeight(), juce::Justification::centred, false);
    }
}

void SelectionBox::mouseDown(const juce::MouseEvent&)
{
    step(1);
}

bool SelectionBox::keyPressed(const juce::KeyPress& key)
{
    // Leaves key combinations to the components above this one.
    if (key.getModifiers().isAnyModifierKeyDown())
        return false;

    const int code = key.getKeyCode();
    if (code == juce::KeyPress::spaceKey || code == juce::KeyPress::rightKey ||
        code == juce::KeyPress::downKey)
    {
        step(1);
        return true;
    }
    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::upKey)
    {
        step(-1);
        return true;
    }
    if (code == juce::KeyPress::returnKey)
    {
        if (listener != nullptr)
            listener->on_return(*this);
        return true;
    }
    return false;
}

void SelectionBox::focusGained(FocusChangeType)
{
    focused = true;
    repaint();
}

void SelectionBox::focusLost(FocusChangeType)
{
    focused = false;
    repaint();
}
