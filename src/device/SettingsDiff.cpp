/*
 * Builds the list of differences once, in the constructor, by walking the slots and comparing the
 * records that ModelMessages::message makes from both models. The comparison for each kind of
 * record starts with common, whose result decides whether the fields peculiar to that kind are
 * looked at. A setting with no differing field is left out, so an entry with no fields can only be
 * an unknown one.
 */
#include "device/SettingsDiff.h"

#include "device/ModelMessages.h"

#include <algorithm>
#include <set>
#include <utility>

namespace
{
using Field = SettingsDiff::Field;
using FieldChange = SettingsDiff::FieldChange;

// Adds the fields in which the two records differ, given as (field, ours, theirs).
void add(std::vector<FieldChange>& out, std::initializer_list<FieldChange> fields)
{
    for (const auto& f : fields)
        if (f.ours != f.theirs)
            out.push_back(f);
}

// The fields every kind of record has; empty when both are disabled, only the
// enabled flag when one is.
template<typename Record>
bool common(std::vector<FieldChange>& out, const Record& a, const Record& b)
{
    // Returns true only when both records are enabled, which tells the caller to go on. Enabled on
    // channel 1 against disabled on channel 5 gives one change, ENABLED 1 against 0, and no
    // CHANNEL.
    if (a.enabled != b.enabled)
    {
        out.push_back({Field::ENABLED, a.enabled ? 1 : 0, b.enabled ? 1 : 0});
        return false;
    }
    if (!a.enabled)
        return false;
    add(out, {{Field::CHANNEL, a.midi_channel, b.midi_channel},
              {Field::MESSAGE, a.cc ? 1 : 0, b.cc ? 1 : 0},
              {Field::NUMBER, a.number, b.number}});
    return true;
}

std::vector<FieldChange> fields(const MIDIAnalog& a, const MIDIAnalog& b)
{
    std::vector<FieldChange> out;
    if (common(out, a, b))
        add(out, {{Field::RANGE_MIN, a.min_value, b.min_value},
                  {Field::RANGE_MAX, a.max_value, b.max_value},
                  {Field::INVERT, a.invert ? 1 : 0, b.invert ? 1 : 0}});
    return out;
}

std::vector<FieldChange> fields(const MIDIDigital& a, const MIDIDigital& b)
{
    std::vector<FieldChange> out;
    if (common(out, a, b))
        add(out, {{Field::ON_VALUE, a.on_value, b.on_value},
                  {Field::OFF_VALUE, a.off_value, b.off_value},
                  {Field::TOGGLE, a.toggle ? 1 : 0, b.toggle ? 1 : 0}});
    return out;
}

std::vector<FieldChange> fields(const MIDILED& a, const MIDILED& b)
{
    std::vector<FieldChange> out;
    if (common(out, a, b))
        add(out, {{Field::ABLETON, a.ableton ? 1 : 0, b.ableton ? 1 : 0}});
    return out;
}

std::vector<FieldChange> fields(SettingId id, const Model& ours, const Model& theirs)
{
    const int i = id.index;
    switch (id.kind)
    {
        case SettingKind::ANALOG:
            return fields(ModelMessages::message(*ours.analog(i)), ModelMessages::message(*theirs.analog(i)));
        case SettingKind::DIGITAL:
            return fields(ModelMessages::message(*ours.digital(i)),
                          ModelMessages::message(*theirs.digital(i)));
        case SettingKind::LED:
        default:
            return fields(ModelMessages::message(*ours.led(i)), ModelMessages::message(*theirs.led(i)));
    }
}
} // namespace

SettingsDiff::SettingsDiff(const Model& ours, const Model& theirs, const std::vector<SettingId>& unknown)
{
    for (int slot = 0; slot < SettingId::COUNT; ++slot)
    {
        const auto id = SettingId::from_slot(slot);
        // An unknown setting is listed without comparing, as the value theirs holds for it can't
        // be relied on; the continue keeps it from being listed a second time.
        if (std::find(unknown.begin(), unknown.end(), id) != unknown.end())
        {
            list.push_back({id, {}});
            continue;
        }
        auto changed = fields(id, ours, theirs);
        if (!changed.empty())
            list.push_back({id, std::move(changed)});
    }
}

int SettingsDiff::controls() const
{
    // The key is whether the setting is analog, plus its index, so a digital setting and an LED of
    // the same index fall together: DIGITAL 3, LED 3 and ANALOG 3 count as two.
    std::set<std::pair<bool, int>> seen;
    for (const auto& change : list)
        seen.insert({change.id.kind == SettingKind::ANALOG, change.id.index});
    return (int)seen.size();
}
