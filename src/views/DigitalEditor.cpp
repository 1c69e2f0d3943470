#include "views/DigitalEditor.h"

#include "layout/ControlList.h"

DigitalEditor::DigitalEditor()
{
    speak_as("Button");
    add_field_row(channel_caption, "MIDI CHANNEL", channel_field, "MIDI_CHANNEL", 2, true);
    add_box_row(mode_caption, "MESSAGE TYPE", mode_box, "MODE", "NOTE", "CC");
    add_box_row(toggle_caption, "TOGGLE", toggle_box, "TOGGLE", "OFF", "ON");
    add_field_row(number_caption, "CONTROL ID", number_field, "NUMBER", 3, true);
    add_field_row(on_caption, "ON VALUE", on_field, "ON_VALUE", 3, true);
    add_field_row(off_caption, "OFF VALUE", off_field, "OFF_VALUE", 3, true);
    finish_construction();
}

void DigitalEditor::begin_edit(int index, ModelDigital* new_record, bool take_focus)
{
    bind(new_record, ControlList::get().find_digital(index), take_focus ? &channel_field : nullptr);
}

void DigitalEditor::on_change()
{
    if (record == nullptr)
        return;
    show_name(record);
    if (on_name_shown)
        on_name_shown(record->name());
    show(channel_field, record->midi_channel());
    mode_box.set_selected(record->mode() == NOTE ? 0 : 1);
    toggle_box.set_selected(record->toggle() ? 1 : 0);
    show(number_field, record->number());
    show(on_field, record->on_value());
    show(off_field, record->off_value());
}

void DigitalEditor::textEditorTextChanged(juce::TextEditor& field)
{
    // An emptied field reads as 0, is written at once and refilled. (Writing may
    // refill it already, through the record's report.)
    const bool emptied = field.isEmpty();
    const int v = field.getText().getIntValue();
    const auto name = field.getName();
    const bool is_channel = name == "MIDI_CHANNEL";
    const int n = clamp_typed(field, v, is_channel);
    if (record != nullptr)
    {
        if (name == "MIDI_CHANNEL")
            record->set_midi_channel(n);
        else if (name == "NUMBER")
            record->set_number(n);
        else if (name == "ON_VALUE")
            record->set_on_value(n);
        else if (name == "OFF_VALUE")
            record->set_off_value(n);
    }
    if (emptied)
        refill(field, n);
    else
        show(field, n);
}

// Return moves the focus in a ring: channel, mode, toggle, number, on value, off value and back to
// channel. The two boxes pass it on in on_return().
void DigitalEditor::textEditorReturnKeyPressed(juce::TextEditor& field)
{
    const auto name = field.getName();
    if (name == "MIDI_CHANNEL")
        mode_box.grabKeyboardFocus();
    else if (name == "NUMBER")
        on_field.grabKeyboardFocus();
    else if (name == "ON_VALUE")
        off_field.grabKeyboardFocus();
    else if (name == "OFF_VALUE")
        channel_field.grabKeyboardFocus();
}

void DigitalEditor::textEditorFocusLost(juce::TextEditor& field)
{
    clear_selection(field);
}

void DigitalEditor::on_selection(const SelectionBox& box, int index)
{
    if (record == nullptr)
        return;
    // Index 0 is NOTE because the constructor added that choice first; on_change() relies on the
    // same order.
    if (box.getName() == "MODE")
        record->set_mode(index == 0 ? NOTE : CC);
    else if (box.getName() == "TOGGLE")
        record->set_toggle(index != 0);
}

void DigitalEditor::on_return(const SelectionBox& box)
{
    if (box.getName() == "MODE")
        toggle_box.grabKeyboardFocus();
    else if (box.getName() == "TOGGLE")
        number_field.grabKeyboardFocus();
}
