#pragma once

#include "layout/ControlGroups.h"

#include <vector>

// A way across the picture.
enum class Heading
{
    UP,
    DOWN,
    LEFT,
    RIGHT
};

// How the keyboard moves from control to control on the picture: to the nearest
// control in a direction, by the controls' picture rectangles; to the first and
// last control of the reading order; from group to group. Only analog controls
// and buttons are ever reached: an LED is part of its button.
class ControlNavigation
{
public:
    explicit ControlNavigation(const ControlList& layout);

    // The control nearest to from that lies that way: its centre and its near
    // edge are beyond from's centre, and it is the closest by the distance that
    // way (centre to centre) plus twice the gap
    // across (none when the two overlap across), the one more in line winning a
    // tie. Null at the picture's edge, or when from is null.
    const Control* toward(const Control* from, Heading heading) const;

    // The analog controls along their "next" links from Knob 1, then the buttons
    // along theirs from Button 1: how the picture reads. Controls the links miss
    // follow those of their kind.
    const std::vector<const Control*>& reading_order() const { return order; }
    const Control* first() const { return order.empty() ? nullptr : order.front(); }
    const Control* last() const { return order.empty() ? nullptr : order.back(); }

    // The first control, in the reading order, of the group after or before
    // from's (knobs, then the sliders with the cross fader, then the buttons).
    // Null past the last or the first group.
    const Control* next_group(const Control* from) const;
    const Control* previous_group(const Control* from) const;

private:
    static int group_of(const Control& control);
    const Control* first_of_group(int group) const;

    std::vector<const Control*> candidates;
    std::vector<const Control*> order;
};
