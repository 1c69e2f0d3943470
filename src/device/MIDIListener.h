#pragma once

#include "device/MIDIAnalog.h"
#include "device/MIDIDigital.h"
#include "device/MIDILED.h"
#include "device/MIDIState.h"

// Told by the MIDI link, always on the message thread, about its state and about
// everything the controller sends while connected. Indexes are within the
// controller's control counts, channels within 1 to 16 and every other number
// within 0 to 127.
class MIDIListener
{
public:
    virtual ~MIDIListener() = default;

    // A state different from the one last reported.
    virtual void on_state(MIDIState state) = 0;
    virtual void on_set_analog(int index, const MIDIAnalog& settings) = 0;
    virtual void on_set_digital(int index, const MIDIDigital& settings) = 0;
    virtual void on_set_led(int index, const MIDILED& settings) = 0;
    virtual void on_cc(int channel, int number, int value) = 0;
    // A note-on with a velocity above 0.
    virtual void on_note_on(int channel, int note, int velocity) = 0;
    // A note-off, or a note-on with velocity 0.
    virtual void on_note_off(int channel, int note, int velocity) = 0;
    virtual void on_ping() = 0;
};
