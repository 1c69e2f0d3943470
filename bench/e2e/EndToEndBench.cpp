// Figures of the whole program on this machine, measured from outside:
// - start-up to the first painted frame and peak memory, the program against a
//   bare window of the same framework build: many pairs of runs, the two taken
//   back to back in alternating order so that a busy spell of the machine weighs
//   on both alike; the median of the pairs' ratios with its interquartile range;
// - CPU time of the host process for a full sync of the 83 settings: median and
//   interquartile range;
// - from a key press in a field to its settings message reaching the emulator:
//   median and 99th percentile over 200 key presses.
// Needs a display (xvfb-run -a -s "-screen 0 1280x1024x24").
#include "HostProcess.h"
#include "XSession.h"

#include <algorithm>
#include <iostream>
#include <vector>

namespace
{
struct Start
{
    double first_frame_ms = -1;
    double peak_rss_kb = -1;
};

Start start_once(const juce::String& probe)
{
    juce::ChildProcess process;
    const auto t0 = juce::Time::getMillisecondCounterHiRes();
    if (!process.start(juce::StringArray{probe}, juce::ChildProcess::wantStdOut))
        return {};
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish(30000);
    Start s;
    for (const auto& line : juce::StringArray::fromLines(output))
    {
        if (line.startsWith("first_frame_ms "))
            s.first_frame_ms = line.fromFirstOccurrenceOf(" ", false, false).getDoubleValue() - t0;
        if (line.startsWith("peak_rss_kb "))
            s.peak_rss_kb = line.fromFirstOccurrenceOf(" ", false, false).getDoubleValue();
    }
    return s;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const auto at = (size_t)std::min<double>((double)v.size() - 1, p * (double)(v.size() - 1) + 0.5);
    return v[at];
}

// "median m (interquartile range q1 to q3)"
juce::String spread(const std::vector<double>& v, int decimals)
{
    return juce::String(percentile(v, 0.5), decimals) + " (interquartile range " +
           juce::String(percentile(v, 0.25), decimals) + " to " +
           juce::String(percentile(v, 0.75), decimals) + ")";
}

juce::StringArray lines_of(const juce::String& text)
{
    return juce::StringArray::fromLines(text.trim());
}

// Starts the host, connects it to its emulator and waits for the whole sync;
// the CPU time the host spent from CONNECT to the last setting, in ms.
double sync_cpu_ms(HostProcess& host)
{
    host.ask_until("origin", [](const juce::String& r) { return r.isNotEmpty() && r != "0 0"; });
    host.ask("set led 23 15 2 99 0 0");
    host.wait_for("prompt", "1");
    juce::Thread::sleep(500); // let start-up work settle
    const auto before = host.ask("cpu").getLargeIntValue();
    host.ask("connect 1 1");
    const auto synced = [](const juce::String& r)
    { return r.contains("channel=\"16\"") && r.contains("number=\"99\""); };
    host.ask_until("model led 23", synced, 30000);
    const auto after = host.ask("cpu").getLargeIntValue();
    return (double)(after - before) / 1000.0;
}
} // namespace

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    // Pairs of start-ups (the first two warm the caches and are not counted).
    const int pairs = argc > 1 ? juce::jmax(4, juce::String(argv[1]).getIntValue()) : 40;
    constexpr int WARM_UP = 2;

    std::vector<double> editor_start, bare_start, start_ratio, editor_rss, bare_rss, rss_ratio;
    for (int i = 0; i < WARM_UP + pairs; ++i)
    {
        Start bare, editor;
        if (i % 2 == 0)
        {
            bare = start_once(ZELTA_BARE_PROBE);
            editor = start_once(ZELTA_EDITOR_PROBE);
        }
        else
        {
            editor = start_once(ZELTA_EDITOR_PROBE);
            bare = start_once(ZELTA_BARE_PROBE);
        }
        if (bare.first_frame_ms <= 0 || editor.first_frame_ms <= 0 || bare.peak_rss_kb <= 0 ||
            editor.peak_rss_kb <= 0)
        {
            std::cerr << "A probe did not report its first frame.\n";
            return 1;
        }
        if (i < WARM_UP)
            continue;
        bare_start.push_back(bare.first_frame_ms);
        editor_start.push_back(editor.first_frame_ms);
        start_ratio.push_back(editor.first_frame_ms / bare.first_frame_ms);
        bare_rss.push_back(bare.peak_rss_kb / 1024.0);
        editor_rss.push_back(editor.peak_rss_kb / 1024.0);
        rss_ratio.push_back(editor.peak_rss_kb / bare.peak_rss_kb);
    }
    const auto median = [](const std::vector<double>& v) { return percentile(v, 0.5); };
    std::cout << "start-up to first frame, " << pairs << " pairs of runs: ratio program / bare window "
              << spread(start_ratio, 3) << "; program " << spread(editor_start, 1) << " ms, bare window "
              << spread(bare_start, 1) << " ms\n";
    std::cout << "peak memory, " << pairs << " pairs of runs: ratio program / bare window "
              << spread(rss_ratio, 3) << "; program " << spread(editor_rss, 2) << " MiB, bare window "
              << spread(bare_rss, 2) << " MiB\n";

    std::vector<double> sync_cpu;
    for (int i = 0; i < 15; ++i)
    {
        HostProcess host(ZELTA_E2E_HOST);
        sync_cpu.push_back(sync_cpu_ms(host));
        host.quit();
    }
    std::cout << "CPU time of a full sync of 83 settings (whole process), " << sync_cpu.size()
              << " runs: " << spread(sync_cpu, 2) << " ms\n";

    // Key presses in the first editor's CONTROL ID field: "1", then "2" and
    // BackSpace by turns, each of which changes the number and sends it.
    HostProcess host(ZELTA_E2E_HOST);
    sync_cpu_ms(host);
    XSession x;
    const auto b = juce::StringArray::fromTokens(host.ask("find analog.INDEX"), " ", "");
    if (b.size() != 4 ||
        !x.click(b[0].getIntValue() + b[2].getIntValue() / 2, b[1].getIntValue() + b[3].getIntValue() / 2))
    {
        std::cerr << "The field could not be clicked.\n";
        return 1;
    }
    host.wait_for("focus", "INDEX");
    x.key("ctrl+a");
    x.type("1");
    juce::Thread::sleep(300);

    std::vector<double> latency;
    for (int i = 0; i < 200; ++i)
    {
        host.ask("clear");
        const auto t0 = juce::Time::getMillisecondCounterHiRes();
        x.tap(i % 2 == 0 ? "2" : "BackSpace");
        const auto deadline = juce::Time::getMillisecondCounter() + 5000;
        int at = -1;
        while (at < 0 && juce::Time::getMillisecondCounter() < deadline)
        {
            const auto received = lines_of(host.ask("received"));
            for (int k = 0; k < received.size() && at < 0; ++k)
                if (received[k].startsWith("F00021130107")) // a settings message of an analog control
                    at = k;
            if (at < 0)
                juce::Thread::sleep(1);
        }
        if (at < 0)
        {
            std::cerr << "Key press " << i << " sent nothing.\n";
            return 1;
        }
        latency.push_back(lines_of(host.ask("times"))[at].getDoubleValue() - t0);
    }
    std::cout << "key press to settings message at the emulator: median " << median(latency)
              << " ms, 99th percentile " << percentile(latency, 0.99) << " ms over " << latency.size()
              << " key presses\n";
    host.quit();
    return 0;
}
