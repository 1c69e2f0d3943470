#pragma once

#include "model/ModelDigital.h"
#include "views/RecordEditor.h"

// Edits the MIDI channel, message type, toggle flag, number and on/off values of
// one button. Every change is written into the record at once; an emptied field
// writes the lowest value of its range.
class DigitalEditor : public RecordEditor<ModelDigital>
{
public:
    DigitalEditor();

    // Starts editing the record of button index (its layout name becomes the
    // title) and puts the focus into MIDI CHANNEL with its text selected.
    void begin_edit(int index, ModelDigital* record, bool take_focus = true);

    void on_change() override;

    // Told the button's name each time the editor shows it: its LED's editor
    // reads an empty name as the button's.
    std::function<void(const juce::String&)> on_name_shown;

    void textEditorTextChanged(juce::TextEditor& field) override;
    void textEditorReturnKeyPressed(juce::TextEditor& field) override;
    void textEditorFocusLost(juce::TextEditor& field) override;
    void on_selection(const SelectionBox& box, int index) override;
    void on_return(const SelectionBox& box) override;

private:
    juce::Label channel_caption;
    juce::Label mode_caption;
    juce::Label toggle_caption;
    juce::Label number_caption;
    juce::Label on_caption;
    juce::Label off_caption;
    TextEditor channel_field;
    SelectionBox mode_box;
    SelectionBox toggle_box;
    TextEditor number_field;
    TextEditor on_field;
    TextEditor off_field;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DigitalEditor)
};
