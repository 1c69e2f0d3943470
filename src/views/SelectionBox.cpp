/*
 * Keeps a list of choices and the index shown, and turns clicks and keys into steps through it.
 * mouseDown and keyPressed go through step to set_selected, the one place that reports a choice;
 * add_choice sets the first index directly and stays silent. The focus handlers keep the flag that
 * paint turns into a green frame.
 */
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
    // Also ends the exchange when a listener sets the same index again from within its report.
    if (index == selected)
        return;
    selected = index;
    if (listener != nullptr)
        listener->on_selection(*this, index);
    repaint();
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
