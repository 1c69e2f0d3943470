/*
 * Picks the controls of a group out of a layout as one ordered list, and gives the group's
 * wording. Controls are looked up by id, filtered by in_group, then sorted by rank and name. The
 * pointers still belong to the layout, so the list must not outlive it.
 */
#include "layout/ControlGroups.h"

#include <algorithm>

namespace
{
// Knobs, sliders, the cross fader (the one horizontal slider), buttons.
int rank(const Control& c)
{
    if (c.type() == KNOB)
        return 0;
    if (c.type() == SLIDER)
    {
        const auto track = c.display_position();
        // A horizontal track has height 0, so width 100 gives rank 2; a vertical one has width 0
        // and gets rank 1.
        return track.getWidth() > track.getHeight() ? 2 : 1;
    }
    return 3;
}

bool in_group(const Control& c, ControlGroup group)
{
    switch (group)
    {
        case ControlGroup::KNOBS:
            return c.type() == KNOB;
        case ControlGroup::SLIDERS:
            return c.type() == SLIDER;
        case ControlGroup::BUTTONS:
            return c.type() == BUTTON;
        case ControlGroup::ALL:
        default:
            return c.type() != LED;
    }
}
} // namespace

std::vector<const Control*> ControlGroups::controls(const ControlList& layout, ControlGroup group)
{
    std::vector<const Control*> list;
    // Ids are expected to run from 0 without gaps: one at or beyond the count is not looked up,
    // and a missing one gives null and is skipped.
    for (int id = 0; id < layout.analog_count(); ++id)
        if (const auto* c = layout.find_analog(id); c != nullptr && in_group(*c, group))
            list.push_back(c);
    for (int id = 0; id < layout.digital_count(); ++id)
        if (const auto* c = layout.find_digital(id); c != nullptr && in_group(*c, group))
            list.push_back(c);
    // Stable, so controls equal in rank and name stay in id order.
    std::stable_sort(list.begin(), list.end(),
                     [](const Control* a, const Control* b)
                     {
                         const int ra = rank(*a);
                         const int rb = rank(*b);
                         if (ra != rb)
                             return ra < rb;
                         return a->name().compareNatural(b->name()) < 0;
                     });
    return list;
}

juce::String ControlGroups::words(ControlGroup group)
{
    switch (group)
    {
        case ControlGroup::KNOBS:
            return "knobs";
        case ControlGroup::SLIDERS:
            return "sliders";
        case ControlGroup::BUTTONS:
            return "buttons";
        case ControlGroup::ALL:
        default:
            return "all controls";
    }
}
