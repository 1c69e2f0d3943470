#pragma once

#include "device/MIDIPorts.h"

// The operating system's MIDI ports, through the framework's MidiInput and
// MidiOutput. An index is mapped to the identifier of the port at that place in
// the current list.
class SystemMIDIPorts : public MIDIPorts
{
public:
    juce::StringArray inputs() const override;
    juce::StringArray outputs() const override;
    int default_input() const override;
    int default_output() const override;

    std::unique_ptr<Input> open_input(int index, juce::MidiInputCallback* callback) override;
    std::unique_ptr<Output> open_output(int index) override;
};
