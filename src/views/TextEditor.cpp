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
    if (command_letter && letter != 'A' && letter != 'C' && letter != 'X')
        return false;
    return juce::TextEditor::keyPressed(key);
}
