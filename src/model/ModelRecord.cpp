#include "model/ModelRecord.h"

void ModelRecord::set_owner(Model* owner_model, int new_index)
{
    owner = owner_model;
    record_index = new_index;
}

void ModelRecord::changed()
{
    // Inside a batch a change is only noted, so three setters that each change a value still lead
    // to one report.
    if (in_change)
    {
        change_pending = true;
        return;
    }
    report();
}

void ModelRecord::set_name(const juce::String& text)
{
    if (record_name == text)
        return;
    record_name = text;
    if (in_change)
        name_pending = true;
    else
        report_name();
}

void ModelRecord::end_change()
{
    in_change = false;
    const bool name_only = name_pending && !change_pending;
    name_pending = false;
    if (change_pending)
    {
        report();
        change_pending = false;
    }
    else if (name_only)
    {
        report_name();
    }
}

void ModelRecord::report_name()
{
    if (owner != nullptr)
        relay_name();
    if (listener != nullptr)
        listener->on_change();
}

void ModelRecord::report()
{
    if (owner != nullptr)
        relay();
    if (listener != nullptr)
        listener->on_change();
}

bool ModelRecord::read_common(const juce::XmlElement& e)
{
    // Fields are set directly, not through the setters, so reading reports nothing.
    record_name = e.getStringAttribute("name");
    is_enabled = e.getBoolAttribute("enabled", false);

    const auto mode_text = e.getStringAttribute("mode");
    // The comparison is exact: "CC" in capitals is refused.
    if (mode_text == "cc")
        record_mode = CC;
    else if (mode_text == "note")
        record_mode = NOTE;
    else
        return false;
    return true;
}

void ModelRecord::write_common(juce::XmlElement& e) const
{
    e.setAttribute("name", record_name);
    e.setAttribute("enabled", is_enabled ? 1 : 0);
    e.setAttribute("mode", record_mode == CC ? "cc" : "note");
    e.setAttribute("channel", channel);
}
