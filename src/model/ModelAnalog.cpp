#include "model/ModelAnalog.h"

#include "model/Model.h"
#include "model/SettingId.h"

bool ModelAnalog::read(const juce::XmlElement* e)
{
    if (e == nullptr)
        return false;
    inverted = e->getBoolAttribute("invert", false);
    if (!read_common(*e))
        return false;
    // A missing number becomes -1, which fails the checks below. Values are stored before they are
    // checked, so a false result leaves them in the record.
    channel = e->getIntAttribute("channel", -1);
    record_number = e->getIntAttribute("number", -1);
    minimum = e->getIntAttribute("min", -1);
    maximum = e->getIntAttribute("max", -1);
    return is_channel(channel) && is_value(record_number) && is_value(minimum) && is_value(maximum);
}

void ModelAnalog::write(juce::XmlElement* e) const
{
    write_common(*e);
    e->setAttribute("number", record_number);
    e->setAttribute("min", minimum);
    e->setAttribute("max", maximum);
    e->setAttribute("invert", inverted ? 1 : 0);
}

void ModelAnalog::relay()
{
    model()->on_analog_change(index());
}

void ModelAnalog::relay_name()
{
    model()->on_name_change(SettingKind::ANALOG, index());
}
