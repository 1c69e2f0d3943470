#pragma once

// Settings of one analog control as they travel to and from the controller; the
// control's index travels beside the record. A record decoded from a disabled
// control carries only enabled false; its other members keep these defaults.
struct MIDIAnalog
{
    bool enabled = false;
    int midi_channel = 1; // counted from 1
    bool cc = false;      // true for control changes, false for notes
    int number = 0;
    int min_value = 0;
    int max_value = 0;
    bool invert = false;

    bool operator==(const MIDIAnalog& o) const
    {
        return enabled == o.enabled && midi_channel == o.midi_channel && cc == o.cc && number == o.number &&
               min_value == o.min_value && max_value == o.max_value && invert == o.invert;
    }
    bool operator!=(const MIDIAnalog& o) const { return !(*this == o); }
};
