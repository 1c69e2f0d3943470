/*
 * Holds what the record kinds share: the reporting of changes, at once or held back until a batch
 * ends, and the reading and writing of the common attributes.
 */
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

void ModelRecord::end_change()
{
    in_change = false;
    if (change_pending)
    {
        report();
        change_pending = false;
    }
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
