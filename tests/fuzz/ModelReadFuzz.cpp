// Feeds arbitrary files to the configuration reader, turned into text as opening
// a file turns them. A refused document leaves the model exactly as it was and
// tells nobody, and the check that names why finds a problem in it; an accepted
// one tells nobody either, has no problem found, leaves every setting in range,
// and writes a document that reads back to the same model.

#include "FuzzChecks.h"
#include "ModelDocuments.h"
#include "model/ConfigurationCheck.h"
#include "model/Model.h"
#include "session/SafeFile.h"

#include <cstdint>

namespace
{
using namespace fuzz_checks;

bool is_mode(Mode mode)
{
    return mode == CC || mode == NOTE;
}

bool in_range(const Model& model)
{
    for (int i = 0; i < Model::ANALOG_COUNT; ++i)
    {
        const auto* r = model.analog(i);
        if (!is_channel(r->midi_channel()) || !is_mode(r->mode()) || !is_value(r->number()) ||
            !is_value(r->min_value()) || !is_value(r->max_value()))
            return false;
    }
    for (int i = 0; i < Model::DIGITAL_COUNT; ++i)
    {
        const auto* r = model.digital(i);
        if (!is_channel(r->midi_channel()) || !is_mode(r->mode()) || !is_value(r->number()) ||
            !is_value(r->on_value()) || !is_value(r->off_value()))
            return false;
    }
    for (int i = 0; i < Model::LED_COUNT; ++i)
    {
        const auto* r = model.led(i);
        if (!is_channel(r->midi_channel()) || !is_mode(r->mode()) || !is_value(r->number()))
            return false;
    }
    return true;
}

// Every setting and name of a and b are equal: what comparing their documents
// tells, at a fraction of the cost.
bool same(const Model& a, const Model& b)
{
    const auto same_common = [](const ModelRecord& x, const ModelRecord& y)
    {
        return x.name() == y.name() && x.enabled() == y.enabled() && x.mode() == y.mode() &&
               x.midi_channel() == y.midi_channel() && x.number() == y.number();
    };
    for (int i = 0; i < Model::ANALOG_COUNT; ++i)
    {
        const auto *x = a.analog(i), *y = b.analog(i);
        if (!same_common(*x, *y) || x->min_value() != y->min_value() || x->max_value() != y->max_value() ||
            x->invert() != y->invert())
            return false;
    }
    for (int i = 0; i < Model::DIGITAL_COUNT; ++i)
    {
        const auto *x = a.digital(i), *y = b.digital(i);
        if (!same_common(*x, *y) || x->on_value() != y->on_value() || x->off_value() != y->off_value() ||
            x->toggle() != y->toggle())
            return false;
    }
    for (int i = 0; i < Model::LED_COUNT; ++i)
    {
        const auto *x = a.led(i), *y = b.led(i);
        if (!same_common(*x, *y) || x->ableton() != y->ableton())
            return false;
    }
    return true;
}

// What the model holds before each input: every setting changed from its default,
// so that a refusal that resets anything shows.
struct Before
{
    Before()
    {
        model_documents::change_everything(model);
        text = model.write();
    }
    Model model{nullptr};
    juce::String text;
};

const Before& before()
{
    static const Before state;
    return state;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static model_documents::ReportCounter counter;
    static Model model(&counter);
    static const bool listening = []
    {
        for (int i = 0; i < Model::ANALOG_COUNT; ++i)
            model.analog(i)->set_listener(&counter);
        for (int i = 0; i < Model::DIGITAL_COUNT; ++i)
            model.digital(i)->set_listener(&counter);
        for (int i = 0; i < Model::LED_COUNT; ++i)
            model.led(i)->set_listener(&counter);
        return true;
    }();
    // True while the model does not hold before(): at first, and after an input it accepted.
    static bool changed = listening;
    if (changed)
        check(model.read(before().text));
    counter.reports = 0;

    const auto text = text_of_file_data(juce::MemoryBlock(data, size));
    changed = model.read(text);
    check(counter.reports == 0);
    // The check that names why a file is refused agrees with the reader.
    check(ConfigurationCheck::first_problem(text).found() == !changed);
    if (!changed)
    {
        check(same(model, before().model));
        return 0;
    }
    check(in_range(model));
    const auto written = model.write();
    Model copy(nullptr);
    check(copy.read(written));
    check(copy.write() == written);
    return 0;
}
