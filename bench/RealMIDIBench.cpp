// The editor against the standalone emulator over the operating system's MIDI
// (the ALSA sequencer), where one exists: bench/real-midi.sh starts the emulator
// and runs this, in the ALSA virtual machine when this machine has no sequencer.
//
// connect_to_full_model: from the press of CONNECT to the last of the 83 settings
// in the model, the whole main component on the system's ports (connect_bench
// gives the same in-process, on virtual ports).
// settings_round_trip: one analog settings message to the controller and its
// query, until the controller's reply with those settings is on the input
// thread; through the port seam, on the system's ports and, for comparison, on
// the in-process virtual ports with the emulator answering on the sender's thread.

#include "ControllerEmulator.h"
#include "app/MainComponent.h"
#include "device/SysEx.h"
#include "device/SystemMIDIPorts.h"
#include "device/VirtualMIDIPorts.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

namespace
{
// The guest runs slowly: a longer patience than the other benchmarks.
constexpr int PATIENCE_MS = 60000;

const juce::String EMULATOR = "ZELTA Emulator";
// The emulator's factory settings are on channel 1; the model is moved to this one
// before each connection, so that every reply changes it.
constexpr int MOVED_CHANNEL = 16;

void move_model(Model& model)
{
    for (int i = 0; i < Model::ANALOG_COUNT; ++i)
        model.analog(i)->set_midi_channel(MOVED_CHANNEL);
    for (int i = 0; i < Model::DIGITAL_COUNT; ++i)
    {
        model.digital(i)->set_midi_channel(MOVED_CHANNEL);
        model.led(i)->set_midi_channel(MOVED_CHANNEL);
    }
}

int settings_from_controller(Model& model)
{
    int n = 0;
    for (int i = 0; i < Model::ANALOG_COUNT; ++i)
        n += model.analog(i)->midi_channel() != MOVED_CHANNEL;
    for (int i = 0; i < Model::DIGITAL_COUNT; ++i)
        n += (model.digital(i)->midi_channel() != MOVED_CHANNEL) +
             (model.led(i)->midi_channel() != MOVED_CHANNEL);
    return n;
}

void connect_to_full_model(benchmark::State& state)
{
    auto ports = std::make_shared<SystemMIDIPorts>();
    const int in = ports->inputs().indexOf(EMULATOR);
    const int out = ports->outputs().indexOf(EMULATOR);
    if (in < 0 || out < 0)
    {
        state.SkipWithError("no ZELTA Emulator ports: start zelta-emulator first");
        return;
    }
    for (auto _ : state)
    {
        // A fresh editor each time: one that was connected before keeps the
        // changes made while it was not (the moved channels) over the
        // controller's.
        state.PauseTiming();
        auto main = std::make_unique<MainComponent>(ports);
        move_model(main->editor_session().configuration());
        state.ResumeTiming();

        main->connection_prompt().on_midi_connect(in, out);
        if (!bench_support::run_until(
                [&] { return settings_from_controller(main->editor_session().configuration()) == 83; },
                PATIENCE_MS))
        {
            state.SkipWithError("the 83 settings did not arrive");
            return;
        }

        state.PauseTiming();
        main->connection_prompt().disconnect();
        bench_support::run_until([&] { return main->editor_session().link().state() == DISCONNECTED; },
                                 PATIENCE_MS);
        main.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(connect_to_full_model)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// Waits on the input thread for one exact message.
class ReplyWaiter : public juce::MidiInputCallback
{
public:
    void expect(const juce::MidiMessage& message)
    {
        const juce::ScopedLock sl(lock);
        expected = message;
    }

    bool wait() { return arrived.wait(10000); }

    void handleIncomingMidiMessage(juce::MidiInput*, const juce::MidiMessage& message) override
    {
        const juce::ScopedLock sl(lock);
        if (message.getRawDataSize() == expected.getRawDataSize() &&
            std::memcmp(message.getRawData(), expected.getRawData(), (size_t)message.getRawDataSize()) == 0)
            arrived.signal();
    }

private:
    juce::CriticalSection lock;
    juce::MidiMessage expected;
    juce::WaitableEvent arrived;
};

void settings_round_trip(benchmark::State& state)
{
    const bool system = state.range(0) != 0;
    std::shared_ptr<MIDIPorts> ports;
    std::unique_ptr<ControllerEmulator> emulator;
    int in = 0;
    int out = 0;
    if (system)
    {
        ports = std::make_shared<SystemMIDIPorts>();
        in = ports->inputs().indexOf(EMULATOR);
        out = ports->outputs().indexOf(EMULATOR);
    }
    else
    {
        auto virtual_ports = std::make_shared<VirtualMIDIPorts>();
        emulator = std::make_unique<ControllerEmulator>([virtual_ports](const juce::MidiMessage& m)
                                                        { virtual_ports->send(EMULATOR, m); });
        virtual_ports->add_device(EMULATOR,
                                  [&emulator](const juce::MidiMessage& m) { emulator->receive(m); });
        ports = virtual_ports;
    }
    ReplyWaiter waiter;
    auto input = ports->open_input(in, &waiter);
    auto output = ports->open_output(out);
    if (input == nullptr || output == nullptr)
    {
        state.SkipWithError("no ZELTA Emulator ports: start zelta-emulator first");
        return;
    }
    input->start();
    output->start();

    MIDIAnalog settings;
    settings.enabled = true;
    settings.midi_channel = 5;
    settings.cc = true;
    settings.min_value = 0;
    settings.max_value = 127;
    int round = 0;
    for (auto _ : state)
    {
        settings.number = ++round % 128;
        const auto message = SysEx::analog(7, settings);
        waiter.expect(message);
        output->send_now(message);
        output->send_now(SysEx::query(SysEx::ANALOG_QUERY, 7));
        if (!waiter.wait())
        {
            state.SkipWithError("the reply did not arrive");
            break;
        }
    }
    input->stop();
    output->stop();
}
BENCHMARK(settings_round_trip)
    ->ArgName("system")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    return bench_support::run_benchmarks(argc, argv);
}
