#include "model/ModelDigital.h"

#include "model/Model.h"
#include "model/SettingId.h"

bool ModelDigital::read(const juce::XmlElement* e)
{
    if (e == nullptr || !read_common(*e))
        return false;
    channel = e->getIntAttribute("channel", -1);
    record_number = e->getIntAttribute("number", -1);
    // The two values are checked one by one and not against each other: on may be above, below or
    // equal to off.
    on = e->getIntAttribute("on", -1);
    off = e->getIntAttribute("off", -1);
    toggles = e->getBoolAttribute("toggle", false);
    return is_channel(channel) && is_value(record_number) && is_value(on) && is_value(off);
}

void ModelDigital::write(juce::XmlElement* e) const
{
    write_common(*e);
    e->setAttribute("number", record_number);
    e->setAttribute("on", on);
    e->setAttribute("off", off);
    e->setAttribute("toggle", toggles ? 1 : 0);
}

void ModelDigital::relay()
{
    model()->on_digital_change(index());
}

void ModelDigital::relay_name()
{
    model()->on_name_change(SettingKind::DIGITAL, index());
}
