// Speed of the configuration file and of its guard, of hit-testing the panel
// picture and of the conflict check that runs on every change.
#include "layout/ControlList.h"
#include "model/ConflictMap.h"
#include "model/Model.h"
#include "model/XmlGuard.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

namespace
{
void fill(Model& model)
{
    for (int i = 0; i < Model::ANALOG_COUNT; ++i)
    {
        model.analog(i)->set_name("Knob " + juce::String(i));
        model.analog(i)->set_number(i);
    }
    for (int i = 0; i < Model::DIGITAL_COUNT; ++i)
    {
        model.digital(i)->set_name("Pad " + juce::String(i));
        model.led(i)->set_number(i + 40);
    }
}

void model_write(benchmark::State& state)
{
    Model model(nullptr);
    fill(model);
    for (auto _ : state)
        benchmark::DoNotOptimize(model.write());
}
BENCHMARK(model_write);

void model_read(benchmark::State& state)
{
    Model source(nullptr);
    fill(source);
    const auto text = source.write();
    Model model(nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(model.read(text));
}
BENCHMARK(model_read);

// The guard's verdict on a document whose root holds a run of n processing
// instructions and then its end tag: the run is read up to the tag that follows
// it. Its time grows in proportion to n (a million bytes, about
// Model::MAX_DOCUMENT_BYTES, at n = 250,000).
void xml_guard_instruction_run(benchmark::State& state)
{
    const auto n = (int)state.range(0);
    juce::MemoryOutputStream out;
    out << "<ZELTA>";
    for (int i = 0; i < n; ++i)
        out << "<?\?>";
    out << "</ZELTA>";
    const auto text = out.toString();
    if (!XmlGuard::acceptable(text))
        state.SkipWithError("the document was refused");
    for (auto _ : state)
        benchmark::DoNotOptimize(XmlGuard::acceptable(text));
    state.SetComplexityN(n);
    state.SetBytesProcessed(state.iterations() * (int64_t)text.getNumBytesAsUTF8());
}
BENCHMARK(xml_guard_instruction_run)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(64000)
    ->Arg(250000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// ControlList::find over every pixel of the 1100 x 438 picture.
void layout_find_every_pixel(benchmark::State& state)
{
    const auto& list = ControlList::get();
    for (auto _ : state)
    {
        int found = 0;
        for (int y = 0; y < 438; ++y)
            for (int x = 0; x < 1100; ++x)
                found += list.find({x, y}) != nullptr ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * 1100 * 438);
}
BENCHMARK(layout_find_every_pixel)->Unit(benchmark::kMillisecond);

// Every conflict of a full model found anew, as after each change: the model as
// filled above (analog controls apart, every button on one message) and the
// default one (every control on one message).
void conflict_map_update(benchmark::State& state)
{
    Model model(nullptr);
    if (state.range(0) != 0)
        fill(model);
    ConflictMap map;
    for (auto _ : state)
    {
        map.update(model);
        benchmark::DoNotOptimize(map.any());
    }
}
BENCHMARK(conflict_map_update)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    return bench_support::run_benchmarks(argc, argv);
}
