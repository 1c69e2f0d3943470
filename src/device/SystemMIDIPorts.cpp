#include "device/SystemMIDIPorts.h"

#include "device/MIDIInputGate.h"

#if JUCE_LINUX
#include <alsa/asoundlib.h>
#endif

namespace
{
#if JUCE_LINUX
void say_nothing(const char*, int, const char*, int, const char*, ...) {}

bool sequencer_opens()
{
    snd_seq_t* sequencer = nullptr;
    if (snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0)
        return false;
    snd_seq_close(sequencer);
    return true;
}
#endif

juce::StringArray names_of(const juce::Array<juce::MidiDeviceInfo>& devices)
{
    juce::StringArray names;
    for (const auto& device : devices)
        names.add(device.name);
    return names;
}

int index_of(const juce::Array<juce::MidiDeviceInfo>& devices, const juce::MidiDeviceInfo& device)
{
    // An empty identifier means there is no default device. Devices are compared by identifier
    // because two of them can share a name.
    if (device.identifier.isEmpty())
        return -1;
    for (int i = 0; i < devices.size(); ++i)
        if (devices.getReference(i).identifier == device.identifier)
            return i;
    return -1;
}

// The port calls the gate, which passes messages on only between start and stop:
// the framework's stop does not wait for a callback in progress, the gate's does.
class SystemInput : public MIDIPorts::Input
{
public:
    explicit SystemInput(juce::MidiInputCallback* callback) : gate(callback) {}
    ~SystemInput() override
    {
        // Closing the gate first keeps messages from the callback while the port is being taken
        // down.
        gate.close();
        port.reset();
    }

    // Opens the device with the gate as its callback; false when it cannot be opened.
    bool open(const juce::MidiDeviceInfo& device)
    {
        port = juce::MidiInput::openDevice(device.identifier, &gate);
        if (port == nullptr)
            return false;
        // The port keeps the name under which it was listed.
        port->setName(device.name);
        return true;
    }

    // Needs a successful open(); open_input() hands out no port without one.
    juce::String name() const override { return port->getName(); }

    void start() override
    {
        // The gate opens first so that a message arriving as soon as the port starts is not
        // dropped.
        gate.open();
        port->start();
    }

    void stop() override
    {
        // The port stops first so that no new messages come; closing the gate then waits for a
        // callback still running. Once this returns, the callback is no longer called.
        port->stop();
        gate.close();
    }

private:
    // Declared before the port and so destroyed after it, because the port calls the gate.
    MIDIInputGate gate;
    std::unique_ptr<juce::MidiInput> port;
};

class SystemOutput : public MIDIPorts::Output
{
public:
    explicit SystemOutput(std::unique_ptr<juce::MidiOutput> open_port) : port(std::move(open_port)) {}

    juce::String name() const override { return port->getName(); }
    void send_now(const juce::MidiMessage& message) override { port->sendMessageNow(message); }
    // The background thread serves the framework's timed blocks of messages; send_now() does not
    // go through it.
    void start() override { port->startBackgroundThread(); }
    void stop() override { port->stopBackgroundThread(); }

private:
    std::unique_ptr<juce::MidiOutput> port;
};
} // namespace

SystemMIDIPorts::SystemMIDIPorts()
{
#if JUCE_LINUX
    snd_lib_error_set_handler(&say_nothing);
#endif
}

juce::String SystemMIDIPorts::unavailable() const
{
#if JUCE_LINUX
    if (!sequencer_opens())
        return "this computer has no MIDI system running (the ALSA sequencer is not loaded)";
#endif
    return {};
}

juce::StringArray SystemMIDIPorts::inputs() const
{
    return names_of(juce::MidiInput::getAvailableDevices());
}

juce::StringArray SystemMIDIPorts::outputs() const
{
    return names_of(juce::MidiOutput::getAvailableDevices());
}

int SystemMIDIPorts::default_input() const
{
    return index_of(juce::MidiInput::getAvailableDevices(), juce::MidiInput::getDefaultDevice());
}

int SystemMIDIPorts::default_output() const
{
    return index_of(juce::MidiOutput::getAvailableDevices(), juce::MidiOutput::getDefaultDevice());
}

std::unique_ptr<MIDIPorts::Input> SystemMIDIPorts::open_input(int index, juce::MidiInputCallback* callback)
{
    // The list is fetched once for both the range check and the lookup, so a device plugged in
    // between cannot shift the index.
    const auto devices = juce::MidiInput::getAvailableDevices();
    if (!juce::isPositiveAndBelow(index, devices.size()))
        return nullptr;
    if (callback == nullptr)
        return nullptr;
    auto port = std::make_unique<SystemInput>(callback);
    // On failure the half-made input is destroyed here, and the caller sees only null.
    if (!port->open(devices.getReference(index)))
        return nullptr;
    return port;
}

std::unique_ptr<MIDIPorts::Output> SystemMIDIPorts::open_output(int index)
{
    const auto devices = juce::MidiOutput::getAvailableDevices();
    if (!juce::isPositiveAndBelow(index, devices.size()))
        return nullptr;
    auto port = juce::MidiOutput::openDevice(devices.getReference(index).identifier);
    if (port == nullptr)
        return nullptr;
    port->setName(devices.getReference(index).name);
    return std::make_unique<SystemOutput>(std::move(port));
}
