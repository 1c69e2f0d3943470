// The cost of the live picture: the frame that draws one control moved on the
// controller against the whole picture, and a burst of 1,000 control changes
// through the main component followed by the one frame that shows it. Needs a
// display (e.g. xvfb-run -a).

#include "app/MainComponent.h"
#include "device/VirtualMIDIPorts.h"
#include "layout/ControlList.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

namespace
{
// Paints the view's area into the image, as a window's frame for that dirty area does.
void frame(EditorComponent& view, juce::Image& image, juce::Rectangle<int> area)
{
    juce::Graphics g(image);
    g.reduceClipRegion(area);
    view.paintEntireComponent(g, false);
}

void knob_frame(benchmark::State& state)
{
    EditorComponent view(nullptr);
    view.setSize(view.image_width(), view.image_height());
    view.prepare();
    juce::Image image(juce::Image::RGB, view.getWidth(), view.getHeight(), true);
    const auto* knob = ControlList::get().find_analog(5);
    const bool whole = state.range(0) != 0;
    int value = 0;
    for (auto _ : state)
    {
        view.set_position(knob, (float)(value++ % 128) / 127.0f);
        frame(view, image, whole ? view.getLocalBounds() : EditorComponent::live_area(*knob));
    }
}
BENCHMARK(knob_frame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 1,000 control changes of one knob (or spread over all 35 analog controls), then
// the frame that draws every area they touched.
void burst_of_changes(benchmark::State& state)
{
    auto ports = std::make_shared<VirtualMIDIPorts>();
    MainComponent main(ports);
    auto* view = main.panel_view();
    view->prepare();
    juce::Image image(juce::Image::RGB, view->getWidth(), view->getHeight(), true);
    auto* model = &main.editor_session().configuration();
    for (int i = 0; i < Model::ANALOG_COUNT; ++i)
        model->analog(i)->set_number(i);
    const bool spread = state.range(0) != 0;
    const auto& layout = ControlList::get();
    juce::RectangleList<int> dirty;
    for (int i = 0; i < (spread ? Model::ANALOG_COUNT : 1); ++i)
        dirty.addWithoutMerging(EditorComponent::live_area(*layout.find_analog(spread ? i : 5)));
    for (auto _ : state)
    {
        for (int n = 0; n < 1000; ++n)
            main.live_picture().on_cc(1, spread ? n % Model::ANALOG_COUNT : 5, n % 128);
        juce::Graphics g(image);
        g.reduceClipRegion(dirty);
        view->paintEntireComponent(g, false);
    }
}
BENCHMARK(burst_of_changes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return bench_support::run_benchmarks(argc, argv);
}
