#pragma once

#include "model/Model.h"

// One of the controller's 83 settings: an analog control, a button or the LED under
// a button, by kind and index. Slots number them all in one row: the analog
// controls, then the buttons, then the LEDs.
enum class SettingKind
{
    ANALOG,
    DIGITAL,
    LED
};

struct SettingId
{
    static constexpr int COUNT = Model::ANALOG_COUNT + Model::DIGITAL_COUNT + Model::LED_COUNT;

    SettingKind kind = SettingKind::ANALOG;
    int index = 0;

    int slot() const
    {
        switch (kind)
        {
            case SettingKind::DIGITAL:
                return Model::ANALOG_COUNT + index;
            case SettingKind::LED:
                return Model::ANALOG_COUNT + Model::DIGITAL_COUNT + index;
            case SettingKind::ANALOG:
            default:
                return index;
        }
    }

    static SettingId from_slot(int slot)
    {
        if (slot < Model::ANALOG_COUNT)
            return {SettingKind::ANALOG, slot};
        if (slot < Model::ANALOG_COUNT + Model::DIGITAL_COUNT)
            return {SettingKind::DIGITAL, slot - Model::ANALOG_COUNT};
        return {SettingKind::LED, slot - Model::ANALOG_COUNT - Model::DIGITAL_COUNT};
    }

    // Whether index lies within the controls of its kind.
    bool valid() const
    {
        const int count = kind == SettingKind::ANALOG    ? Model::ANALOG_COUNT
                          : kind == SettingKind::DIGITAL ? Model::DIGITAL_COUNT
                                                         : Model::LED_COUNT;
        return index >= 0 && index < count;
    }

    bool operator==(const SettingId& o) const { return kind == o.kind && index == o.index; }
    bool operator!=(const SettingId& o) const { return !(*this == o); }
};
