#pragma once

// Kind of a control on the controller's face.
enum ControlType
{
    KNOB = 0,
    SLIDER = 1,
    BUTTON = 2,
    LED = 3
};
