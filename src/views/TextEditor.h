#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The framework's single-line text field in the editor's standard font. The
// editor that owns it sets its name, input restrictions and listener.
//
// Command keys with a letter belong to the program's commands (command+V is "Save
// to Device"), so the field leaves them to its window, except its own select all,
// copy and cut: it never pastes a setting from the clipboard on command+V.
class TextEditor : public juce::TextEditor
{
public:
    TextEditor();

    bool keyPressed(const juce::KeyPress& key) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TextEditor)
};
