#include "model/ModelLED.h"

#include "model/Model.h"
#include "model/SettingId.h"

bool ModelLED::read(const juce::XmlElement* e)
{
    if (e == nullptr || !read_common(*e))
        return false;
    channel = e->getIntAttribute("channel", -1);
    record_number = e->getIntAttribute("number", -1);
    ableton_mode = e->getBoolAttribute("ableton", false);
    // The Ableton flag needs no check: when missing it is simply false.
    return is_channel(channel) && is_value(record_number);
}

void ModelLED::write(juce::XmlElement* e) const
{
    write_common(*e);
    e->setAttribute("ableton", ableton_mode ? 1 : 0);
    e->setAttribute("number", record_number);
}

void ModelLED::relay()
{
    model()->on_led_change(index());
}

void ModelLED::relay_name()
{
    model()->on_name_change(SettingKind::LED, index());
}
