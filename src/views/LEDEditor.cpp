#include "views/LEDEditor.h"

#include "layout/ControlList.h"

LEDEditor::LEDEditor()
{
    speak_as("LED");
    add_field_row(channel_caption, "MIDI CHANNEL", channel_field, "MIDI_CHANNEL", 2, true);
    add_box_row(mode_caption, "MESSAGE TYPE", mode_box, "MODE", "NOTE", "CC");
    add_box_row(ableton_caption, "ABLETON MODE", ableton_box, "ABLETON", "OFF", "ON");
    add_field_row(number_caption, "CONTROL ID", number_field, "NUMBER", 3, true);
    finish_construction();
}

void LEDEditor::begin_edit(int index, ModelLED* new_record)
{
    // Null stands where the button editor hands over its channel field.
    bind(new_record, ControlList::get().find_led(index), nullptr);
}

void LEDEditor::on_change()
{
    if (record == nullptr)
        return;
    show_name(record);
    show(channel_field, record->midi_channel());
    mode_box.set_selected(record->mode() == NOTE ? 0 : 1);
    ableton_box.set_selected(record->ableton() ? 1 : 0);
    show(number_field, record->number());
}

void LEDEditor::textEditorTextChanged(juce::TextEditor& field)
{
    // An emptied field reads as 0, is written at once and refilled. (Writing may
    // refill it already, through the record's report.)
    const bool emptied = field.isEmpty();
    const int v = field.getText().getIntValue();
    const bool is_channel = field.getName() == "MIDI_CHANNEL";
    const int n = clamp_typed(field, v, is_channel);
    if (record != nullptr)
    {
        if (is_channel)
            record->set_midi_channel(n);
        else if (field.getName() == "NUMBER")
            record->set_number(n);
    }
    if (emptied)
        refill(field, n);
    else
        show(field, n);
}

// Return goes from channel through the two boxes to the number and back to channel; on_return()
// handles the steps out of the boxes.
void LEDEditor::textEditorReturnKeyPressed(juce::TextEditor& field)
{
    if (field.getName() == "MIDI_CHANNEL")
        mode_box.grabKeyboardFocus();
    else if (field.getName() == "NUMBER")
        channel_field.grabKeyboardFocus();
}

void LEDEditor::textEditorFocusLost(juce::TextEditor& field)
{
    clear_selection(field);
}

void LEDEditor::on_selection(const SelectionBox& box, int index)
{
    if (record == nullptr)
        return;
    // Indexes follow the order in which the constructor added the choices: NOTE before CC, OFF
    // before ON.
    if (box.getName() == "MODE")
        record->set_mode(index == 0 ? NOTE : CC);
    else if (box.getName() == "ABLETON")
        record->set_ableton(index != 0);
}

void LEDEditor::on_return(const SelectionBox& box)
{
    if (box.getName() == "MODE")
        ableton_box.grabKeyboardFocus();
    else if (box.getName() == "ABLETON")
        number_field.grabKeyboardFocus();
}
