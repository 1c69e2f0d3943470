#pragma once

#include "device/MIDIListener.h"

#include <juce_audio_basics/juce_audio_basics.h>

// Hands one message from the controller to the listener: settings and ping
// replies by their data size and header, then note-on, note-off (and note-on
// with velocity 0) and controller messages. Everything else, and any message
// whose numbers lie outside the listener's ranges, is skipped.
class MIDIDispatch
{
public:
    static void dispatch(const juce::MidiMessage& message, MIDIListener& listener);

private:
    MIDIDispatch() = delete;
};
