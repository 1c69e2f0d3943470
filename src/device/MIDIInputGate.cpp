/*
 * Passes a port's messages to a target, testing the flag under the lock that open and close take.
 */
#include "device/MIDIInputGate.h"

MIDIInputGate::MIDIInputGate(juce::MidiInputCallback* callback_target) : target(callback_target)
{
    jassert(target != nullptr);
}

void MIDIInputGate::open()
{
    const juce::ScopedLock sl(lock);
    is_open = true;
}

void MIDIInputGate::close()
{
    // Taking the lock waits for a message being passed on.
    const juce::ScopedLock sl(lock);
    is_open = false;
}

void MIDIInputGate::handleIncomingMidiMessage(juce::MidiInput* source, const juce::MidiMessage& message)
{
    // Held through the call as well, or close could return mid-message.
    const juce::ScopedLock sl(lock);
    if (is_open)
        target->handleIncomingMidiMessage(source, message);
}
