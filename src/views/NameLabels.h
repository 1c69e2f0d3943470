#pragma once

#include "layout/Control.h"

// Where a control's own name sits on the picture: a strip of its own at the
// bottom of a knob's area, just under a slider, the cross fader or a button,
// as wide as the space between it and its neighbours allows, so that no two
// strips overlap and each lies on the picture. Picture pixels.
class NameLabels
{
public:
    static constexpr int HEIGHT = 12;

    // The strip of a knob, slider, the cross fader or a button; an LED's name
    // shows in its button's strip.
    static juce::Rectangle<int> area(const Control& control);
};
