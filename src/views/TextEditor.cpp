#include "views/TextEditor.h"

#include "chrome/CustomLookAndFeel.h"

TextEditor::TextEditor() : juce::TextEditor({}, 0)
{
    setFont(CustomLookAndFeel::getFont());
}
