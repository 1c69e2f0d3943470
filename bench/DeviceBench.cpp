// The link's figures: a full sync through the virtual ports with the emulated
// controller answering at once, and the dispatch throughput.

#include "VirtualController.h"
#include "device/MIDI.h"
#include "device/MIDIDispatch.h"
#include "device/SysEx.h"
#include "device/VirtualMIDIPorts.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <vector>

namespace
{
// Counts what reaches it.
struct Counter : MIDIListener
{
    MIDIState state = DISCONNECTED;
    int settings = 0;
    int channel = 0;

    void on_state(MIDIState s) override { state = s; }
    void on_set_analog(int, const MIDIAnalog&) override { ++settings; }
    void on_set_digital(int, const MIDIDigital&) override { ++settings; }
    void on_set_led(int, const MIDILED&) override { ++settings; }
    void on_cc(int, int, int) override { ++channel; }
    void on_note_on(int, int, int) override { ++channel; }
    void on_note_off(int, int, int) override { ++channel; }
    void on_ping() override {}
};

// The link connected to the emulated controller.
struct Link
{
    std::shared_ptr<VirtualMIDIPorts> ports = std::make_shared<VirtualMIDIPorts>();
    Counter counter;
    MIDI midi{&counter, ports};
    VirtualController controller{*ports};

    bool connect()
    {
        return midi.connect(0, 0) && bench_support::run_until([this] { return counter.state == CONNECTED; });
    }
};

// From query_all to the last of the 83 settings reports; CPU is the message
// thread's, which here includes the emulator's answers.
void full_sync(benchmark::State& state)
{
    Link link;
    if (!link.connect())
    {
        state.SkipWithError("the emulator did not answer the handshake");
        return;
    }
    for (auto _ : state)
    {
        link.counter.settings = 0;
        link.midi.query_all();
        if (!bench_support::run_until([&] { return link.counter.settings == 83; }))
        {
            state.SkipWithError("the sync did not complete");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * 83);
}
BENCHMARK(full_sync)->Unit(benchmark::kMicrosecond);

// Messages from the input thread to the listener: 10,000 control changes.
void input_to_listener(benchmark::State& state)
{
    constexpr int COUNT = 10000;
    Link link;
    if (!link.connect())
    {
        state.SkipWithError("the emulator did not answer the handshake");
        return;
    }
    for (auto _ : state)
    {
        link.counter.channel = 0;
        for (int i = 0; i < COUNT; ++i)
            link.controller.send(juce::MidiMessage::controllerEvent(1, i % 128, i % 100));
        if (!bench_support::run_until([&] { return link.counter.channel == COUNT; }))
        {
            state.SkipWithError("the messages did not all arrive");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(input_to_listener)->Unit(benchmark::kMillisecond)->UseRealTime();

// The dispatch alone, over the replies of a full sync and as many channel messages.
void dispatch(benchmark::State& state)
{
    std::vector<juce::MidiMessage> messages;
    for (int i = 0; i < 35; ++i)
        messages.push_back(SysEx::analog(i, MIDIAnalog{true, 1, true, i, 0, 127, false}));
    for (int i = 0; i < 24; ++i)
    {
        messages.push_back(SysEx::digital(i, MIDIDigital{true, 1, false, false, 36 + i, 127, 0}));
        messages.push_back(SysEx::led(i, MIDILED{true, 1, false, false, 36 + i}));
    }
    for (int i = 0; i < 83; ++i)
        messages.push_back(i % 2 == 0 ? juce::MidiMessage::controllerEvent(1, i, i)
                                      : juce::MidiMessage::noteOn(1, i, static_cast<juce::uint8>(i)));
    Counter counter;
    for (auto _ : state)
        for (const auto& message : messages)
            MIDIDispatch::dispatch(message, counter);
    benchmark::DoNotOptimize(counter.settings);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(messages.size()));
}
BENCHMARK(dispatch)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    return bench_support::run_benchmarks(argc, argv);
}
