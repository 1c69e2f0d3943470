#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The framework's single-line text field in the editor's standard font. The
// editor that owns it sets its name, input restrictions and listener.
class TextEditor : public juce::TextEditor
{
public:
    TextEditor();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TextEditor)
};
