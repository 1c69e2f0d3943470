#pragma once

#include "model/SettingValues.h"

#include <optional>

// Holds the settings of one control, its name included, to be pasted onto another of
// the same kind: analog controls (knobs, sliders, the cross fader) onto analog
// controls, a button with its LED onto a button and its LED.
class SettingsClipboard
{
public:
    enum class Paste
    {
        DONE,
        EMPTY,     // nothing was copied
        OTHER_KIND // what was copied belongs to the other kind of control
    };

    // Copies analog control index (analog) or button index and its LED.
    void copy(const Model& model, bool analog, int index);
    // Writes what was copied onto analog control index (analog) or button index
    // and its LED, each record as one change batch, names included.
    Paste paste(Model& model, bool analog, int index) const;

    bool empty() const { return !main.has_value(); }
    bool holds_analog() const { return from_analog; }
    // The index of the control copied.
    int source() const { return from_index; }

private:
    std::optional<SettingValues> main;
    std::optional<SettingValues> led;
    bool from_analog = true;
    int from_index = 0;
};
