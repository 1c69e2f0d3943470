#include "device/SystemMIDIPorts.h"

namespace
{
juce::StringArray names_of(const juce::Array<juce::MidiDeviceInfo>& devices)
{
    juce::StringArray names;
    for (const auto& device : devices)
        names.add(device.name);
    return names;
}

int index_of(const juce::Array<juce::MidiDeviceInfo>& devices, const juce::MidiDeviceInfo& device)
{
    if (device.identifier.isEmpty())
        return -1;
    for (int i = 0; i < devices.size(); ++i)
        if (devices.getReference(i).identifier == device.identifier)
            return i;
    return -1;
}

class SystemInput : public MIDIPorts::Input
{
public:
    explicit SystemInput(std::unique_ptr<juce::MidiInput> open_port) : port(std::move(open_port)) {}

    juce::String name() const override { return port->getName(); }
    void start() override { port->start(); }
    void stop() override { port->stop(); }

private:
    std::unique_ptr<juce::MidiInput> port;
};

class SystemOutput : public MIDIPorts::Output
{
public:
    explicit SystemOutput(std::unique_ptr<juce::MidiOutput> open_port) : port(std::move(open_port)) {}

    juce::String name() const override { return port->getName(); }
    void send_now(const juce::MidiMessage& message) override { port->sendMessageNow(message); }
    void start() override { port->startBackgroundThread(); }
    void stop() override { port->stopBackgroundThread(); }

private:
    std::unique_ptr<juce::MidiOutput> port;
};
} // namespace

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
    const auto devices = juce::MidiInput::getAvailableDevices();
    if (!juce::isPositiveAndBelow(index, devices.size()))
        return nullptr;
    auto port = juce::MidiInput::openDevice(devices.getReference(index).identifier, callback);
    if (port == nullptr)
        return nullptr;
    // The port keeps the name under which it was listed.
    port->setName(devices.getReference(index).name);
    return std::make_unique<SystemInput>(std::move(port));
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
