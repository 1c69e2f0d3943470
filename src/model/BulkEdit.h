#pragma once

#include "model/Model.h"
#include "model/SettingId.h"

#include <vector>

// The edits made to many controls at once. Controls are given as analog control
// and button settings; the LED under a button follows its button.
class BulkEdit
{
public:
    // Sets the MIDI channel, clamped into 1 to 16, of every control listed.
    static void set_channel(Model& model, const std::vector<SettingId>& controls, int channel);
    // Numbers the listed controls in their order: first, first + step, and so on,
    // each clamped into 0 to 127.
    static void number(Model& model, const std::vector<SettingId>& controls, int first, int step);
};
