#pragma once

// Settings of the LED under one button as they travel to and from the controller;
// the LED's index travels beside the record. A record decoded from a disabled LED
// carries only enabled false; its other members keep these defaults.
struct MIDILED
{
    bool enabled = false;
    int midi_channel = 1; // counted from 1
    bool cc = false;      // true for control changes, false for notes
    bool ableton = false;
    int number = 0;

    bool operator==(const MIDILED& o) const
    {
        return enabled == o.enabled && midi_channel == o.midi_channel && cc == o.cc && ableton == o.ableton &&
               number == o.number;
    }
    bool operator!=(const MIDILED& o) const { return !(*this == o); }
};
