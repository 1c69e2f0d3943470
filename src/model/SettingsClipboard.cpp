#include "model/SettingsClipboard.h"

void SettingsClipboard::copy(const Model& model, bool analog, int index)
{
    from_analog = analog;
    from_index = index;
    if (analog)
    {
        main = SettingValues::of(model, {SettingKind::ANALOG, index});
        // Drops the LED of a button copied earlier; otherwise paste would write it along with the
        // analog values.
        led.reset();
    }
    else
    {
        main = SettingValues::of(model, {SettingKind::DIGITAL, index});
        led = SettingValues::of(model, {SettingKind::LED, index});
    }
}

SettingsClipboard::Paste SettingsClipboard::paste(Model& model, bool analog, int index) const
{
    if (!main.has_value())
        return Paste::EMPTY;
    if (analog != from_analog)
        return Paste::OTHER_KIND;
    main->apply(model, {analog ? SettingKind::ANALOG : SettingKind::DIGITAL, index}, true);
    if (led.has_value())
        led->apply(model, {SettingKind::LED, index}, true);
    return Paste::DONE;
}
