/*
 * Copies a record's values out of the model into a plain value object, writes them back, and
 * compares two such objects part by part. Each of these steps branches on the kind of setting,
 * because the two values and the flag stand for different fields in each kind. The pairing must be
 * the same in all three, or a copied value would return to the wrong field.
 */
#include "model/SettingValues.h"

namespace
{
// Gives the part common to all kinds, enough for the shared getters. The index is not checked, so
// the caller must pass a valid id.
const ModelRecord* record(const Model& model, SettingId id)
{
    switch (id.kind)
    {
        case SettingKind::DIGITAL:
            return model.digital(id.index);
        case SettingKind::LED:
            return model.led(id.index);
        case SettingKind::ANALOG:
        default:
            return model.analog(id.index);
    }
}
} // namespace

SettingValues SettingValues::of(const Model& model, SettingId id)
{
    SettingValues v;
    const auto* r = record(model, id);
    v.name = r->name();
    v.enabled = r->enabled();
    v.mode = r->mode();
    v.channel = r->midi_channel();
    v.number = r->number();
    if (id.kind == SettingKind::ANALOG)
    {
        const auto* a = model.analog(id.index);
        v.first = a->min_value();
        v.second = a->max_value();
        v.flag = a->invert();
    }
    else if (id.kind == SettingKind::DIGITAL)
    {
        const auto* d = model.digital(id.index);
        v.first = d->on_value();
        v.second = d->off_value();
        v.flag = d->toggle();
    }
    else
    {
        // first and second keep their 0 here, so two LED copies never differ in them.
        v.flag = model.led(id.index)->ableton();
    }
    return v;
}

// The record's batch is a flag and not a counter, so calling this while a batch is already open on
// the same record ends that batch too. Setters skip equal values: applying what the record already
// holds reports nothing.
void SettingValues::apply(Model& model, SettingId id, bool with_name) const
{
    auto set_common = [&](ModelRecord& r)
    {
        if (with_name)
            r.set_name(name);
        r.set_enabled(enabled);
        r.set_mode(mode);
        r.set_midi_channel(channel);
        r.set_number(number);
    };
    if (id.kind == SettingKind::ANALOG)
    {
        auto* a = model.analog(id.index);
        a->begin_change();
        set_common(*a);
        a->set_min_value(first);
        a->set_max_value(second);
        a->set_invert(flag ? 1 : 0);
        a->end_change();
    }
    else if (id.kind == SettingKind::DIGITAL)
    {
        auto* d = model.digital(id.index);
        d->begin_change();
        set_common(*d);
        d->set_on_value(first);
        d->set_off_value(second);
        d->set_toggle(flag);
        d->end_change();
    }
    else
    {
        auto* l = model.led(id.index);
        l->begin_change();
        set_common(*l);
        l->set_ableton(flag);
        l->end_change();
    }
}

// The parts come out in the fixed order of the checks, and the list is empty when nothing differs.
// Both objects should come from settings of the given kind. For an analog control, going from
// 0..127 to 10..100 gives a single RANGE, while the same two changes on a button give ON_VALUE and
// OFF_VALUE.
std::vector<SettingPart> SettingValues::parts_changed(const SettingValues& o, SettingKind kind) const
{
    std::vector<SettingPart> parts;
    auto check = [&parts](bool differs, SettingPart part)
    {
        if (differs)
            parts.push_back(part);
    };
    check(name != o.name, SettingPart::NAME);
    check(enabled != o.enabled, SettingPart::ENABLED);
    check(mode != o.mode, SettingPart::MODE);
    check(channel != o.channel, SettingPart::CHANNEL);
    check(number != o.number, SettingPart::NUMBER);
    if (kind == SettingKind::ANALOG)
    {
        check(first != o.first || second != o.second, SettingPart::RANGE);
        check(flag != o.flag, SettingPart::INVERT);
    }
    else if (kind == SettingKind::DIGITAL)
    {
        check(first != o.first, SettingPart::ON_VALUE);
        check(second != o.second, SettingPart::OFF_VALUE);
        check(flag != o.flag, SettingPart::TOGGLE);
    }
    else
    {
        check(flag != o.flag, SettingPart::ABLETON);
    }
    return parts;
}
