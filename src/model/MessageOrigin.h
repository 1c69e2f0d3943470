#pragma once

#include "model/Model.h"
#include "model/SettingId.h"

#include <optional>

// The control a channel message from the controller belongs to, and what it says
// of the control: where an analog control stands, whether a button is down.
struct MessageOrigin
{
    SettingId id;
    // Analog controls: the value received, 0 to 1.
    float position = 0.0f;
    // Buttons: true for the on value, false for the off value or a note off.
    bool pressed = false;

    // The analog control with the message's channel, type and number first, then
    // the button whose on value it carries, then the one whose off value it
    // carries; a note off belongs to the first button sending that note. Disabled
    // controls send nothing and claim nothing. Channels count from 1.
    static std::optional<MessageOrigin> find(const Model& model, int channel, Mode mode, int number,
                                             int value, bool note_off);
};
