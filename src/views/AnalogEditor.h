#pragma once

#include "model/ModelAnalog.h"
#include "views/RecordEditor.h"

// Edits the MIDI channel, controller number, value range and inversion of one
// analog control. Every accepted keystroke is written into the record at once; a
// range end typed past the other end is held back until the field is left, when
// both ends take the typed value: as the field loses the focus, before the focus
// change is reported or anything else is written to the record.
class AnalogEditor : public RecordEditor<ModelAnalog>
{
public:
    AnalogEditor();

    // Starts editing the record of analog control index (its layout name becomes
    // the title) and, with take_focus, puts the focus into MIDI CHANNEL with its text
    // selected (the picture keeps it while the keyboard moves its selection). A
    // range end still held back is first settled on the record it was typed for.
    void begin_edit(int index, ModelAnalog* record, bool take_focus = true);

    // Settles a range end still held back in its field on the record, so that
    // whatever is written next (a command, another control's turn) comes after it.
    void settle_held_back();

    void on_change() override;

    void textEditorTextChanged(juce::TextEditor& field) override;
    void textEditorReturnKeyPressed(juce::TextEditor& field) override;
    void textEditorFocusLost(juce::TextEditor& field) override;
    void on_selection(const SelectionBox& box, int index) override;
    void on_return(const SelectionBox& box) override;

private:
    // Resolves a range end typed past the other end: both ends take the typed
    // value, in the fields and in the record, the minimum first.
    void settle(juce::TextEditor& field);

    juce::Label channel_caption;
    juce::Label number_caption;
    juce::Label min_caption;
    juce::Label max_caption;
    juce::Label invert_caption;
    TextEditor channel_field;
    TextEditor number_field;
    TextEditor min_field;
    TextEditor max_field;
    SelectionBox invert_box;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AnalogEditor)
};
