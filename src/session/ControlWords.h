#pragma once

#include "layout/Control.h"
#include "model/Model.h"

// A control's settings in words, for a screen reader: "channel 3, CC 21, range 10
// to 90, inverted"; a button's with its LED's: "channel 1, note 36, on 127, off 0,
// toggle; LED channel 4, note 99, Ableton mode". A control that is off says so.
class ControlWords
{
public:
    static juce::String describe(const Model& model, const Control& control);
    // The user's name for a control of the picture (empty: none); a button
    // without one goes by its LED's.
    static juce::String own_name(const Model& model, const Control& control);

private:
    // "channel 3, CC 21", or "off".
    static juce::String message(const ModelRecord& record);
};
