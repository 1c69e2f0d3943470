#include "VirtualController.h"

VirtualController::VirtualController(VirtualMIDIPorts& virtual_ports, const juce::String& port_name,
                                     Clock& time)
    : ControllerEmulator([&virtual_ports, port_name](const juce::MidiMessage& message)
                         { virtual_ports.send(port_name, message); })
    , ports(virtual_ports)
    , name(port_name)
    , pump(*this, time)
{
    use_clock(time);
    ports.add_device(name,
                     [this](const juce::MidiMessage& message)
                     {
                         receive(message);
                         pump.kick();
                     });
}

VirtualController::~VirtualController()
{
    ports.remove_input(name);
    ports.remove_output(name);
}
