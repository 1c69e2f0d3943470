#pragma once

#include "layout/ControlList.h"

#include <vector>

// The kinds of control the user edits together.
enum class ControlGroup
{
    ALL,
    KNOBS,
    SLIDERS, // the six sliders and the cross fader
    BUTTONS
};

class ControlGroups
{
public:
    // The group's analog controls and buttons in the layout's order: knobs, then
    // sliders, then the cross fader, then buttons, each by the number in its name
    // ("Knob 2" before "Knob 10").
    static std::vector<const Control*> controls(const ControlList& layout, ControlGroup group);
    // "all controls", "knobs", "sliders", "buttons".
    static juce::String words(ControlGroup group);
};
