#include "views/AnalogEditor.h"

#include "layout/ControlList.h"

AnalogEditor::AnalogEditor()
{
    add_field_row(channel_caption, "MIDI CHANNEL", channel_field, "MIDI_CHANNEL", 2, false);
    add_field_row(number_caption, "CONTROL ID", number_field, "INDEX", 3, false);
    add_field_row(min_caption, "RANGE MIN", min_field, "MIN_VALUE", 3, false);
    add_field_row(max_caption, "RANGE MAX", max_field, "MAX_VALUE", 3, false);
    add_box_row(invert_caption, "RANGE INVERT", invert_box, "", "OFF", "ON");
    finish_construction();
    // The framework reports a focus loss to the listeners only later, after the
    // focus change is broadcast (which ends the typing's undo step) and after a
    // click that took the focus has acted: settle at once instead.
    for (auto* field : {&min_field, &max_field})
        field->on_leave = [this, field]
        {
            // An emptied field is refilled when its loss is reported.
            if (!field->isEmpty())
                settle(*field);
        };
}

void AnalogEditor::begin_edit(int index, ModelAnalog* new_record, bool take_focus)
{
    // A click on the panel picture leaves the focus where it is, so a range end
    // still held back would otherwise be refilled from the next record: settle it
    // on the record it was typed for.
    settle_held_back();
    bind(new_record, ControlList::get().find_analog(index), take_focus ? &channel_field : nullptr);
}

void AnalogEditor::settle_held_back()
{
    for (auto* field : {&min_field, &max_field})
        if (record != nullptr && field->getText().isNotEmpty() &&
            field->getText().getIntValue() !=
                (field == &min_field ? record->min_value() : record->max_value()))
            settle(*field);
}

void AnalogEditor::on_change()
{
    if (record == nullptr)
        return;
    show_name(record);
    show(channel_field, record->midi_channel());
    show(number_field, record->number());
    show(min_field, record->min_value());
    show(max_field, record->max_value());
    invert_box.set_selected(record->invert() ? 1 : 0);
}

void AnalogEditor::textEditorTextChanged(juce::TextEditor& field)
{
    const auto text = field.getText();
    if (text.isEmpty())
        return;
    const int v = text.getIntValue();
    const auto name = field.getName();
    const int n = clamp_typed(field, v, name == "MIDI_CHANNEL");

    if (name == "MIDI_CHANNEL")
    {
        if (record != nullptr)
            record->set_midi_channel(n);
    }
    else if (name == "INDEX")
    {
        if (record != nullptr)
            record->set_number(n);
    }
    else if (name == "MIN_VALUE")
    {
        if (n <= max_field.getText().getIntValue() && record != nullptr)
            record->set_min_value(n);
    }
    else if (name == "MAX_VALUE")
    {
        if (n >= min_field.getText().getIntValue() && record != nullptr)
            record->set_max_value(n);
    }
    show(field, n);
}

void AnalogEditor::textEditorFocusLost(juce::TextEditor& field)
{
    // A held-back range end was settled as the field lost the focus.
    if (field.getText().isEmpty())
        on_change();
    clear_selection(field);
}

void AnalogEditor::settle(juce::TextEditor& field)
{
    const int n = clamp_value(field.getText().getIntValue());
    const auto name = field.getName();
    const bool crossed = (name == "MIN_VALUE" && max_field.getText().getIntValue() < n) ||
                         (name == "MAX_VALUE" && min_field.getText().getIntValue() > n);
    if (!crossed)
        return;
    show(name == "MIN_VALUE" ? max_field : min_field, n);
    if (record != nullptr)
    {
        record->set_min_value(n);
        record->set_max_value(n);
    }
}

void AnalogEditor::textEditorReturnKeyPressed(juce::TextEditor& field)
{
    const auto name = field.getName();
    if (name == "MIDI_CHANNEL")
        number_field.grabKeyboardFocus();
    else if (name == "INDEX")
        min_field.grabKeyboardFocus();
    else if (name == "MIN_VALUE")
        max_field.grabKeyboardFocus();
    else if (name == "MAX_VALUE")
        invert_box.grabKeyboardFocus();
}

void AnalogEditor::on_selection(const SelectionBox&, int index)
{
    settle_held_back();
    if (record != nullptr)
        record->set_invert(index != 0);
}

void AnalogEditor::on_return(const SelectionBox&)
{
    channel_field.grabKeyboardFocus();
}
