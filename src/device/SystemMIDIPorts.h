#pragma once

#include "device/MIDIPorts.h"

// The operating system's MIDI ports, through the framework's MidiInput and
// MidiOutput. An index is mapped to the identifier of the port at that place in
// the current list.
//
// On Linux the framework reaches the ports through the ALSA sequencer, whose
// library writes its own errors to standard error ("ALSA lib seq_hw.c:466: ...
// open /dev/snd/seq failed"): they are silenced, and unavailable() says in the
// editor's words when the sequencer is not there.
class SystemMIDIPorts : public MIDIPorts
{
public:
    SystemMIDIPorts();

    juce::String unavailable() const override;
    juce::StringArray inputs() const override;
    juce::StringArray outputs() const override;
    int default_input() const override;
    int default_output() const override;

    std::unique_ptr<Input> open_input(int index, juce::MidiInputCallback* callback) override;
    std::unique_ptr<Output> open_output(int index) override;
};
