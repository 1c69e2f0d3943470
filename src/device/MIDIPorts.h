#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

// The computer's MIDI ports as the link sees them: two lists of names, a default
// in each, and ports opened by their index in the current list. An index that is
// not in the current list opens nothing.
class MIDIPorts
{
public:
    // An open input port. Once started, it calls its callback for every incoming
    // message on a MIDI input thread; the callback's source is not used.
    class Input
    {
    public:
        virtual ~Input() = default;
        virtual juce::String name() const = 0;
        virtual void start() = 0;
        // No callback runs once stop has returned: stop waits for one in progress.
        virtual void stop() = 0;
    };

    // An open output port.
    class Output
    {
    public:
        virtual ~Output() = default;
        virtual juce::String name() const = 0;
        virtual void send_now(const juce::MidiMessage& message) = 0;
        virtual void start() = 0;
        virtual void stop() = 0;
    };

    virtual ~MIDIPorts() = default;

    virtual juce::StringArray inputs() const = 0;
    virtual juce::StringArray outputs() const = 0;
    // The index to propose in each list, or -1 when the list is empty.
    virtual int default_input() const = 0;
    virtual int default_output() const = 0;

    // Why the computer offers no MIDI at all, as a phrase for the user ("this
    // computer has no MIDI system running ..."); empty when it does.
    virtual juce::String unavailable() const { return {}; }

    // Null when the index is not in the current list or the port cannot be opened.
    virtual std::unique_ptr<Input> open_input(int index, juce::MidiInputCallback* callback) = 0;
    virtual std::unique_ptr<Output> open_output(int index) = 0;
};
