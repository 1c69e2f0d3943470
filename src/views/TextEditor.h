#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The framework's single-line text field in the editor's standard font. The
// editor that owns it sets its name, input restrictions and listener.
//
// Command keys with a letter belong to the program's commands (command+V is "Save
// to Device"), so the field leaves them to its window, except its own select all,
// copy and cut (without shift): it never pastes a setting from the clipboard on
// command+V.
class TextEditor : public juce::TextEditor
{
public:
    TextEditor();

    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;

    // Whether the user typed into the field since it took the focus: what it
    // shows may not be settled yet.
    bool typed() const { return typed_since_focus; }

    // Called as the field loses the focus, before anything else hears of it: the
    // framework tells the field's listeners later, after its report of the focus
    // change and after whatever the click that took the focus does.
    std::function<void()> on_leave;

private:
    bool typed_since_focus = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TextEditor)
};
