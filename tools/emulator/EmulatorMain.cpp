// Runs the controller emulator behind virtual MIDI ports of the operating system
// named "ZELTA Emulator", so that the editor can connect to it without hardware.
// Logs every message it receives on standard output, one line each in hex
// ("received F0 00 21 13 01 00 F7"), flushed at once so that a watcher sees it.
// Stops on Ctrl-C. Its options make it misbehave as a slow or lossy device does
// (--help lists them).

#include "ControllerEmulator.h"
#include "EmulatorOptions.h"
#include "ReplyPump.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <csignal>
#include <iostream>

namespace
{
const char* const PORT_NAME = "ZELTA Emulator";

std::atomic<bool> stop_requested{false};

void request_stop(int)
{
    stop_requested = true;
}

// The input port calls this on its MIDI thread; the emulator runs on the message thread.
class Forwarder : public juce::MidiInputCallback
{
public:
    Forwarder(ControllerEmulator& target, ReplyPump& reply_pump) : emulator(target), pump(reply_pump) {}

    void handleIncomingMidiMessage(juce::MidiInput*, const juce::MidiMessage& message) override
    {
        juce::MessageManager::callAsync(
            [this, message]
            {
                std::cout
                    << "received "
                    << juce::String::toHexString(message.getRawData(), message.getRawDataSize()).toUpperCase()
                    << std::endl;
                emulator.receive(message);
                pump.kick();
            });
    }

private:
    ControllerEmulator& emulator;
    ReplyPump& pump;
};

// Ends the message loop once a stop was requested; signal handlers may only set the flag.
class StopWatch : public juce::Timer
{
public:
    StopWatch() { startTimer(100); }

    void timerCallback() override
    {
        if (stop_requested)
            juce::MessageManager::getInstance()->stopDispatchLoop();
    }
};
} // namespace

int main(int argc, char* argv[])
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add(juce::String::fromUTF8(argv[i]));
    const auto options = EmulatorOptions::parse(arguments);
    if (options.help)
    {
        std::cout << EmulatorOptions::usage();
        return 0;
    }
    if (options.error.isNotEmpty())
    {
        std::cerr << "zelta-emulator: " << options.error << "\n" << EmulatorOptions::usage();
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI framework;

    auto output = juce::MidiOutput::createNewDevice(PORT_NAME);
    if (output == nullptr)
    {
        std::cerr << "This system cannot create virtual MIDI ports.\n";
        return 1;
    }
    ControllerEmulator emulator([&output](const juce::MidiMessage& message)
                                { output->sendMessageNow(message); });
    options.apply(emulator);
    ReplyPump pump(emulator);
    Forwarder forwarder(emulator, pump);
    auto input = juce::MidiInput::createNewDevice(PORT_NAME, &forwarder);
    if (input == nullptr)
    {
        std::cerr << "This system cannot create virtual MIDI ports.\n";
        return 1;
    }

    std::signal(SIGINT, request_stop);
    std::signal(SIGTERM, request_stop);
    input->start();
    std::cout << "The controller emulator is listening on the MIDI ports \"" << PORT_NAME
              << "\"; Ctrl-C stops it." << std::endl;

    StopWatch stop_watch;
    juce::MessageManager::getInstance()->runDispatchLoop();

    input->stop();
    return 0;
}
