#pragma once

// What the benchmark programs share: running the message loop until a condition
// holds, and a main that sets the framework up around Google Benchmark.
#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace bench_support
{
// Runs the message loop until the condition holds; false when the timeout passed.
template<typename Condition>
bool run_until(Condition condition, int timeout_ms = 30000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32)timeout_ms;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(0);
    }
    return true;
}

// The body of a benchmark program's main, with the framework set up around it.
inline int run_benchmarks(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
} // namespace bench_support
