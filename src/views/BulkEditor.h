#pragma once

#include "layout/ControlGroups.h"
#include "views/SelectionBox.h"
#include "views/TextEditor.h"

#include <functional>

// The edits made to a whole group of controls at once: which controls ("ALL",
// "KNOBS", "SLIDERS", "BUTTONS"), the MIDI channel to give them all, and the
// first number and step to number them in the layout's order. Typed numbers are
// clamped as the control editors clamp them; an emptied field takes its lowest
// value when used. Its size is fixed.
class BulkEditor : public juce::Component,
                   private juce::TextEditor::Listener,
                   private juce::Button::Listener,
                   private SelectionListener
{
public:
    BulkEditor();
    ~BulkEditor() override;

    // Shows the dialog's starting state: the focus in MIDI CHANNEL.
    void start();

    ControlGroup group() const { return (ControlGroup)group_box.selected_index(); }
    int channel() const;
    int first() const;
    int step() const;

    // "Set Channel", "Number" and "Close" (or Escape).
    std::function<void(ControlGroup group, int channel)> on_channel;
    std::function<void(ControlGroup group, int first, int step)> on_number;
    std::function<void()> on_close;

    void resized() override;

private:
    void textEditorTextChanged(juce::TextEditor& field) override;
    void textEditorReturnKeyPressed(juce::TextEditor& field) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& field) override;
    // Escape on the group box or a button closes the dialog too.
    bool keyPressed(const juce::KeyPress& key) override;
    void textEditorFocusLost(juce::TextEditor& field) override;
    void buttonClicked(juce::Button* button) override;
    void on_selection(const SelectionBox&, int) override {}
    void on_return(const SelectionBox&) override { channel_field.grabKeyboardFocus(); }

    void add_row(juce::Label& caption, const char* text, juce::Component& field);
    static int value_of(const juce::TextEditor& field);

    juce::Label group_caption;
    juce::Label channel_caption;
    juce::Label first_caption;
    juce::Label step_caption;
    SelectionBox group_box;
    TextEditor channel_field;
    TextEditor first_field;
    TextEditor step_field;
    juce::TextButton channel_button{"Set Channel"};
    juce::TextButton number_button{"Number"};
    juce::TextButton close_button{"Close"};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BulkEditor)
};
