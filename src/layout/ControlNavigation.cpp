#include "layout/ControlNavigation.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <set>

namespace
{
constexpr int GROUP_COUNT = 3;

// The gap between two ranges, 0 when they overlap.
int gap(int a_start, int a_end, int b_start, int b_end)
{
    if (b_start >= a_end)
        return b_start - a_end;
    if (a_start >= b_end)
        return a_start - b_end;
    return 0;
}

// Follows the "next" links of one kind of control from start, each once.
void follow(const ControlList& layout, const Control* start, bool buttons, std::vector<const Control*>& into)
{
    std::set<const Control*> seen;
    for (const auto* c = start; c != nullptr && seen.insert(c).second;)
    {
        into.push_back(c);
        c = buttons ? layout.find_digital(c->next_id()) : layout.find_analog(c->next_id());
    }
}
} // namespace

ControlNavigation::ControlNavigation(const ControlList& layout)
    : candidates(ControlGroups::controls(layout, ControlGroup::ALL))
{
    const auto knobs = ControlGroups::controls(layout, ControlGroup::KNOBS);
    const auto buttons = ControlGroups::controls(layout, ControlGroup::BUTTONS);
    // A control the links never reach still belongs to the picture: it comes
    // after those of its kind that they reach, in its group's order.
    const auto rest = [this](bool of_buttons)
    {
        for (const auto* c : candidates)
            if ((c->type() == BUTTON) == of_buttons &&
                std::find(order.begin(), order.end(), c) == order.end())
                order.push_back(c);
    };
    follow(layout, knobs.empty() ? nullptr : knobs.front(), false, order);
    rest(false);
    follow(layout, buttons.empty() ? nullptr : buttons.front(), true, order);
    rest(true);
}

const Control* ControlNavigation::toward(const Control* from, Heading heading) const
{
    if (from == nullptr)
        return nullptr;
    const auto a = from->image_rectangle();
    const auto centre = a.getCentre();
    const bool vertical = heading == Heading::UP || heading == Heading::DOWN;
    const int sign = heading == Heading::UP || heading == Heading::LEFT ? -1 : 1;

    const Control* best = nullptr;
    long best_score = std::numeric_limits<long>::max();
    int best_offset = 0;
    for (const auto* c : candidates)
    {
        if (c == from)
            continue;
        const auto b = c->image_rectangle();
        const auto other = b.getCentre();
        const int along = sign * (vertical ? other.y - centre.y : other.x - centre.x);
        // Its near edge lies at or past from's centre.
        const int near_edge =
            vertical ? (sign > 0 ? b.getY() : b.getBottom()) : (sign > 0 ? b.getX() : b.getRight());
        const int middle = vertical ? centre.y : centre.x;
        if (along <= 0 || sign * (near_edge - middle) < 0)
            continue;
        const int across = vertical ? gap(a.getX(), a.getRight(), b.getX(), b.getRight())
                                    : gap(a.getY(), a.getBottom(), b.getY(), b.getBottom());
        const long score = (long)along + 2L * across;
        const int offset = std::abs(vertical ? other.x - centre.x : other.y - centre.y);
        if (score < best_score || (score == best_score && offset < best_offset))
        {
            best = c;
            best_score = score;
            best_offset = offset;
        }
    }
    return best;
}

int ControlNavigation::group_of(const Control& control)
{
    if (control.type() == KNOB)
        return 0;
    return control.type() == SLIDER ? 1 : 2;
}

const Control* ControlNavigation::first_of_group(int group) const
{
    for (const auto* c : order)
        if (group_of(*c) == group)
            return c;
    return nullptr;
}

const Control* ControlNavigation::next_group(const Control* from) const
{
    if (from == nullptr)
        return nullptr;
    for (int g = group_of(*from) + 1; g < GROUP_COUNT; ++g)
        if (const auto* c = first_of_group(g))
            return c;
    return nullptr;
}

const Control* ControlNavigation::previous_group(const Control* from) const
{
    if (from == nullptr)
        return nullptr;
    for (int g = group_of(*from) - 1; g >= 0; --g)
        if (const auto* c = first_of_group(g))
            return c;
    return nullptr;
}
