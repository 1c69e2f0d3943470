#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

// Stands between an input port and the callback it calls, and passes messages on
// only while open. Closing waits for a message being passed on, so once close has
// returned the callback is never called again, whatever the port does: the
// framework's ALSA input only clears a flag when it is stopped, and may still be
// inside the callback then.
class MIDIInputGate : public juce::MidiInputCallback
{
public:
    explicit MIDIInputGate(juce::MidiInputCallback* target);

    void open();
    void close();

    // Called by the port on its MIDI input thread.
    void handleIncomingMidiMessage(juce::MidiInput* source, const juce::MidiMessage& message) override;

private:
    juce::MidiInputCallback* const target;
    // Held while a message is passed on.
    juce::CriticalSection lock;
    bool is_open = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MIDIInputGate)
};
