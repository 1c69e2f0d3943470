#pragma once

// Settings of one button as they travel to and from the controller; the button's
// index travels beside the record. A record decoded from a disabled button carries
// only enabled false; its other members keep these defaults.
struct MIDIDigital
{
    bool enabled = false;
    int midi_channel = 1; // counted from 1
    bool cc = false;      // true for control changes, false for notes
    bool toggle = false;
    int number = 0;
    int on_value = 0;
    int off_value = 0;

    bool operator==(const MIDIDigital& o) const
    {
        return enabled == o.enabled && midi_channel == o.midi_channel && cc == o.cc && toggle == o.toggle &&
               number == o.number && on_value == o.on_value && off_value == o.off_value;
    }
    bool operator!=(const MIDIDigital& o) const { return !(*this == o); }
};
