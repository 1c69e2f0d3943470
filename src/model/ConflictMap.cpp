#include "model/ConflictMap.h"

namespace
{
// What a control sends, as far as it tells it apart from others.
struct Sends
{
    bool enabled;
    bool analog;
    int channel;
    Mode mode;
    int number;
    int on;
};

Sends sends(const Model& model, int slot)
{
    const auto id = SettingId::from_slot(slot);
    if (id.kind == SettingKind::ANALOG)
    {
        const auto* a = model.analog(id.index);
        return {a->enabled(), true, a->midi_channel(), a->mode(), a->number(), 0};
    }
    const auto* d = model.digital(id.index);
    return {d->enabled(), false, d->midi_channel(), d->mode(), d->number(), d->on_value()};
}

bool collide(const Sends& a, const Sends& b)
{
    if (!a.enabled || !b.enabled || a.channel != b.channel || a.mode != b.mode || a.number != b.number)
        return false;
    // Two buttons are told apart by their on values; an analog control sends
    // every value, so it takes a button's messages whatever its on value.
    return a.analog || b.analog || a.on == b.on;
}
} // namespace

void ConflictMap::update(const Model& model)
{
    std::array<Sends, CONTROLS> all{};
    for (int slot = 0; slot < CONTROLS; ++slot)
    {
        all[(size_t)slot] = sends(model, slot);
        others[(size_t)slot].clear();
    }
    for (int a = 0; a < CONTROLS; ++a)
        for (int b = a + 1; b < CONTROLS; ++b)
            if (collide(all[(size_t)a], all[(size_t)b]))
            {
                others[(size_t)a].push_back(SettingId::from_slot(b));
                others[(size_t)b].push_back(SettingId::from_slot(a));
            }
}

const std::vector<SettingId>& ConflictMap::with(SettingId id) const
{
    static const std::vector<SettingId> none;
    const int slot = id.slot();
    if (id.kind == SettingKind::LED || !id.valid() || slot >= CONTROLS)
        return none;
    return others[(size_t)slot];
}

bool ConflictMap::any() const
{
    for (const auto& list : others)
        if (!list.empty())
            return true;
    return false;
}
