// From the press of CONNECT to the last of the 83 settings in the model, and to a
// model whose every setting is confirmed while replies are lost: the whole main
// component on virtual ports, with the emulated controller answering at once or
// pacing its replies as a USB full-speed device does (one USB-MIDI packet of
// three data bytes per 1 ms frame). And a controller that answers every message
// late: the connect read and "Send to ZELTA", and the messages each takes.

#include "ControllerEmulator.h"
#include "VirtualController.h"
#include "app/MainComponent.h"
#include "device/VirtualMIDIPorts.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <deque>
#include <map>
#include <string>

namespace
{
double thread_cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

// Delivers the controller's messages to the editor no faster than a USB
// full-speed MIDI device could: each message takes one millisecond per three
// bytes, one after the other.
class Pacer : private juce::Thread
{
public:
    explicit Pacer(VirtualMIDIPorts& virtual_ports) : juce::Thread("pacer"), ports(virtual_ports)
    {
        startThread();
    }
    ~Pacer() override
    {
        signalThreadShouldExit();
        wake.signal();
        stopThread(2000);
    }

    void push(const juce::MidiMessage& message)
    {
        {
            const juce::ScopedLock sl(lock);
            queue.push_back(message);
        }
        wake.signal();
    }

private:
    void run() override
    {
        double line_free = juce::Time::getMillisecondCounterHiRes();
        while (!threadShouldExit())
        {
            juce::MidiMessage message;
            {
                const juce::ScopedLock sl(lock);
                if (queue.empty())
                {
                    const juce::ScopedUnlock unlocked(lock);
                    wake.wait(10);
                    line_free = juce::jmax(line_free, juce::Time::getMillisecondCounterHiRes());
                    continue;
                }
                message = queue.front();
                queue.pop_front();
            }
            const int packets = (message.getRawDataSize() + 2) / 3;
            line_free = juce::jmax(line_free, juce::Time::getMillisecondCounterHiRes()) + packets;
            while (juce::Time::getMillisecondCounterHiRes() < line_free && !threadShouldExit())
                juce::Thread::sleep(
                    juce::jmax(0, (int)(line_free - juce::Time::getMillisecondCounterHiRes())));
            ports.send("ZELTA", message);
        }
    }

    VirtualMIDIPorts& ports;
    juce::CriticalSection lock;
    std::deque<juce::MidiMessage> queue;
    juce::WaitableEvent wake;
};

// The editor and an emulated controller whose every setting differs from a new
// model, so that each of the 83 replies changes the model and is echoed back.
struct Rig
{
    explicit Rig(bool paced)
    {
        if (paced)
            pacer = std::make_unique<Pacer>(*ports);
        ports->add_device("ZELTA",
                          [this](const juce::MidiMessage& m)
                          {
                              const auto* d = m.getRawData();
                              if (m.isSysEx() && m.getRawDataSize() > 6 &&
                                  (d[5] == 0x05 || d[5] == 0x07 || d[5] == 0x09))
                                  ++settings_received;
                              controller.receive(m);
                          });
        for (int i = 0; i < ControllerEmulator::count(ControllerEmulator::ANALOG); ++i)
            controller.set_current(ControllerEmulator::ANALOG, i, {3, 0x02, (juce::uint8)(i + 40), 5, 100});
        for (int i = 0; i < ControllerEmulator::count(ControllerEmulator::DIGITAL); ++i)
        {
            controller.set_current(ControllerEmulator::DIGITAL, i, {4, 0x01, (juce::uint8)(i + 36), 127, 0});
            controller.set_current(ControllerEmulator::LED, i, {4, 0x01, (juce::uint8)(i + 36), 0, 0});
        }
        main = std::make_unique<MainComponent>(ports);
    }

    ~Rig()
    {
        main.reset();
        pacer.reset();
    }

    void send(const juce::MidiMessage& m)
    {
        if (pacer != nullptr)
            pacer->push(m);
        else
            ports->send("ZELTA", m);
    }

    // Presses CONNECT and runs the message loop until all 83 settings are in the
    // model (each one echoed back to the controller).
    bool sync()
    {
        settings_received = 0;
        main->connection_prompt().on_midi_connect(0, 0);
        return bench_support::run_until([this] { return settings_received == 83; });
    }

    // Presses CONNECT and runs the message loop until the verified pass is over:
    // every setting confirmed, or given up as unknown.
    bool verified_sync()
    {
        main->connection_prompt().on_midi_connect(0, 0);
        return bench_support::run_until(
            [this]
            {
                return main->editor_session().link().state() == CONNECTED &&
                       main->editor_session().synchroniser().pass() == SyncPass::NONE;
            });
    }

    void reset()
    {
        main->connection_prompt().disconnect();
        bench_support::run_until(
            [this]
            {
                return main->editor_session().link().state() == DISCONNECTED &&
                       main->connection_prompt().dialog()->isVisible();
            });
        main->editor_session().configuration().read(Model(nullptr).write());
    }

    std::shared_ptr<VirtualMIDIPorts> ports = std::make_shared<VirtualMIDIPorts>();
    std::unique_ptr<Pacer> pacer;
    ControllerEmulator controller{[this](const juce::MidiMessage& m) { send(m); }};
    std::unique_ptr<MainComponent> main;
    int settings_received = 0;
};

void connect_to_full_model(benchmark::State& state)
{
    Rig rig(state.range(0) != 0);
    double cpu = 0.0;
    for (auto _ : state)
    {
        const double before = thread_cpu_seconds();
        if (!rig.sync())
        {
            state.SkipWithError("the sync did not finish");
            break;
        }
        cpu += thread_cpu_seconds() - before;
        state.PauseTiming();
        rig.reset();
        state.ResumeTiming();
    }
    state.counters["message_thread_cpu_ms"] =
        benchmark::Counter(cpu * 1000.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(connect_to_full_model)
    ->ArgName("paced")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

// The verified pass: from CONNECT to a model whose every setting is confirmed (or
// given up as unknown), with a share of the controller's settings replies lost.
void confirmed_model(benchmark::State& state)
{
    const double share = (double)state.range(0) / 100.0;
    Rig rig(state.range(1) != 0);
    double cpu = 0.0;
    double unknown = 0.0;
    juce::int64 seed = 1;
    for (auto _ : state)
    {
        rig.controller.drop_share(share, seed++);
        const double before = thread_cpu_seconds();
        if (!rig.verified_sync())
        {
            state.SkipWithError("the verified pass did not finish");
            break;
        }
        cpu += thread_cpu_seconds() - before;
        unknown += rig.main->editor_session().synchroniser().states().count(SettingSync::UNKNOWN);
        state.PauseTiming();
        rig.reset();
        state.ResumeTiming();
    }
    state.counters["message_thread_cpu_ms"] =
        benchmark::Counter(cpu * 1000.0, benchmark::Counter::kAvgIterations);
    state.counters["unknown"] = benchmark::Counter(unknown, benchmark::Counter::kAvgIterations);
}
BENCHMARK(confirmed_model)
    ->ArgNames({"dropped_percent", "paced"})
    ->Args({0, 0})
    ->Args({5, 0})
    ->Args({20, 0})
    ->Args({0, 1})
    ->Args({5, 1})
    ->Args({20, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);
// A controller that answers every message this many milliseconds late, in a
// stream of a settings reply every 6 ms (as over USB full speed), losing one
// settings reply of each pass or none: from CONNECT to the end of the read, and
// "Send to ZELTA" of a model whose every setting differs from the controller's:
// the read that compares, then the sending of the 83 settings (answered with Send
// at once). The counters give each one's time and the messages the editor sent
// (pings aside), the settings messages among them, and the settings that ended
// not confirmed. Each run takes a pass's worth of round trips: one iteration.
void slow_controller(benchmark::State& state)
{
    const double delay = (double)state.range(0);
    const bool lose_one = state.range(1) != 0;
    std::map<std::string, double> sums;
    const auto now = [] { return juce::Time::getMillisecondCounterHiRes(); };
    for (auto _ : state)
    {
        auto ports = std::make_shared<VirtualMIDIPorts>();
        VirtualController controller(*ports, "ZELTA");
        controller.set_reply_delay(delay);
        controller.set_reply_spacing(6.0);
        const auto count = [&controller](const char* prefix, std::map<std::string, double>& into)
        {
            for (const auto& m : controller.received())
            {
                const auto* d = m.getRawData();
                if (!m.isSysEx() || m.getRawDataSize() < 7 || d[5] == 0x15)
                    continue;
                into[std::string(prefix) + "_messages"] += 1.0;
                if (d[5] == 0x05 || d[5] == 0x07 || d[5] == 0x09)
                    into[std::string(prefix) + "_settings_sent"] += 1.0;
            }
        };
        MainComponent main(ports);
        auto& sync = main.editor_session().synchroniser();
        const auto pass_over = [&]
        { return main.editor_session().link().state() == CONNECTED && sync.pass() == SyncPass::NONE; };

        if (lose_one)
            controller.drop_reply(20);
        double start = now();
        main.connection_prompt().on_midi_connect(0, 0);
        if (!bench_support::run_until(pass_over, 600000))
        {
            state.SkipWithError("the connect read did not finish");
            break;
        }
        sums["connect_ms"] += now() - start;
        sums["connect_unknown"] += sync.states().count(SettingSync::UNKNOWN);
        count("connect", sums);

        Model file(nullptr);
        file.read(main.editor_session().configuration().write());
        for (int i = 0; i < Model::ANALOG_COUNT; ++i)
            file.analog(i)->set_number((file.analog(i)->number() + 1) % 128);
        for (int i = 0; i < Model::DIGITAL_COUNT; ++i)
        {
            file.digital(i)->set_number((file.digital(i)->number() + 1) % 128);
            file.led(i)->set_number((file.led(i)->number() + 1) % 128);
        }
        main.editor_session().configuration().read(file.write());
        sync.on_model_replaced();
        controller.clear_received();
        if (lose_one)
            controller.drop_reply(20);
        start = now();
        main.device_commands().send_all();
        if (!bench_support::run_until(
                [&] { return pass_over() && main.device_commands().dialog()->isVisible(); }, 600000))
        {
            state.SkipWithError("the read before sending did not finish");
            break;
        }
        sums["compare_ms"] += now() - start;
        if (lose_one)
            controller.drop_reply(40);
        start = now();
        main.device_commands().question()->on_answer(true);
        if (!bench_support::run_until(pass_over, 600000))
        {
            state.SkipWithError("the sending did not finish");
            break;
        }
        sums["send_ms"] += now() - start;
        sums["send_not_confirmed"] += SettingId::COUNT - sync.states().count(SettingSync::CONFIRMED);
        count("compare_and_send", sums);
    }
    for (const auto& [name, sum] : sums)
        state.counters[name] = benchmark::Counter(sum, benchmark::Counter::kAvgIterations);
}
BENCHMARK(slow_controller)
    ->ArgNames({"reply_delay_ms", "lose_one"})
    ->Args({400, 0})
    ->Args({400, 1})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
} // namespace

int main(int argc, char** argv)
{
    return bench_support::run_benchmarks(argc, argv);
}
