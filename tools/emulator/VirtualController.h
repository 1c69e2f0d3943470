#pragma once

#include "ControllerEmulator.h"
#include "ReplyPump.h"

#include "device/VirtualMIDIPorts.h"

// A controller emulator plugged into virtual MIDI ports: it lists an input and an
// output port under its name, receives what the editor sends on that output and
// answers through that input, from the ports' input thread. The ports must
// outlive it; it takes its output off the list when it goes. Replies it delays
// go out from the message thread when they are due.
class VirtualController : public ControllerEmulator
{
public:
    explicit VirtualController(VirtualMIDIPorts& virtual_ports, const juce::String& port_name = "ZELTA",
                               Clock& clock = Clock::system());
    ~VirtualController();

    // Sends any message to the editor, as if the controller had.
    void send(const juce::MidiMessage& message) { ports.send(name, message); }

private:
    VirtualMIDIPorts& ports;
    const juce::String name;
    ReplyPump pump;
};
