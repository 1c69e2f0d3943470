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
}

void AnalogEditor::begin_edit(int index, ModelAnalog* new_record)
{
    // A click on the panel picture leaves the focus where it is, so a range end
    // still held back would otherwise be refilled from the next record before its
    // field reports the focus loss: settle it on the record it was typed for.
    for (auto* field : {&min_field, &max_field})
        if (record != nullptr && field->getText().isNotEmpty() &&
            field->getText().getIntValue() !=
                (field == &min_field ? record->min_value() : record->max_value()))
            settle(*field);
    bind(new_record, ControlList::get().find_analog(index), &channel_field);
}

void AnalogEditor::on_change()
{
    if (record == nullptr)
        return;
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
    int n = clamp_value(v);

    if (name == "MIDI_CHANNEL")
    {
        n = clamp_channel(v);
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
    if (field.getText().isEmpty())
        on_change();
    else
        settle(field);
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
    if (record != nullptr)
        record->set_invert(index != 0);
}

void AnalogEditor::on_return(const SelectionBox&)
{
    channel_field.grabKeyboardFocus();
}
