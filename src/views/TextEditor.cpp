/*
 * Extends JUCE's text field to hand back command letters other than its own three, and to track
 * whether a key changed the text since the field took the focus.
 */
#include "views/TextEditor.h"

#include "chrome/CustomLookAndFeel.h"

TextEditor::TextEditor() : juce::TextEditor({}, 0)
{
    setFont(CustomLookAndFeel::getFont());
}

bool TextEditor::keyPressed(const juce::KeyPress& key)
{
    const auto letter = juce::CharacterFunctions::toUpperCase((juce::juce_wchar)key.getKeyCode());
    const bool command_letter = key.getModifiers().isCommandDown() && letter >= 'A' && letter <= 'Z';
    const bool own = !key.getModifiers().isShiftDown() && (letter == 'A' || letter == 'C' || letter == 'X');
    if (command_letter && !own)
        return false;
    // Comparing the text leaves out keys that only move the caret or copy.
    const auto before = getText();
    const bool taken = juce::TextEditor::keyPressed(key);
    if (getText() != before)
        typed_since_focus = true;
    return taken;
}

void TextEditor::focusGained(FocusChangeType cause)
{
    typed_since_focus = false;
    juce::TextEditor::focusGained(cause);
}

void TextEditor::focusLost(FocusChangeType cause)
{
    // Runs before the flag is cleared, so the callback can still ask typed().
    if (on_leave)
        on_leave();
    typed_since_focus = false;
    juce::TextEditor::focusLost(cause);
}
