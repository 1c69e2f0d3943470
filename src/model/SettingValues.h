#pragma once

#include "model/Model.h"
#include "model/SettingId.h"

#include <vector>

// The parts of a setting the editor lets the user change one at a time; a range
// is one part (both ends move together when one is typed past the other).
enum class SettingPart
{
    SEVERAL, // more than one part changed at once
    NAME,
    ENABLED,
    MODE,
    CHANNEL,
    NUMBER,
    RANGE,
    INVERT,
    ON_VALUE,
    OFF_VALUE,
    TOGGLE,
    ABLETON
};

// Every value of one settings record, copied out of the model and written back.
// The two values and the flag mean what the record's kind makes of them: an
// analog control's range and inversion, a button's on and off values and toggle,
// an LED's Ableton mode (its values stay 0).
struct SettingValues
{
    juce::String name;
    bool enabled = true;
    Mode mode = CC;
    int channel = 1;
    int number = 1;
    int first = 0;
    int second = 0;
    bool flag = false;

    static SettingValues of(const Model& model, SettingId id);

    // Writes the values into the record as one change batch, so that it reports
    // once when any of them changed; with_name also sets the name (a change of
    // the name alone reports as one, see ModelRecord::set_name).
    void apply(Model& model, SettingId id, bool with_name) const;

    // The parts in which other differs from these values.
    std::vector<SettingPart> parts_changed(const SettingValues& other, SettingKind kind) const;

    bool operator==(const SettingValues& o) const
    {
        return name == o.name && enabled == o.enabled && mode == o.mode && channel == o.channel &&
               number == o.number && first == o.first && second == o.second && flag == o.flag;
    }
    bool operator!=(const SettingValues& o) const { return !(*this == o); }
};
