#pragma once

#include "model/SettingValues.h"

#include <juce_core/juce_core.h>

#include <vector>

// The words of the Edit menu's commands: the steps the undo history names, the
// note naming the controls that send the same message as the selected one, and
// the captions of copy and paste.
class EditTexts
{
public:
    // A part of a setting in the editors' words, lower case: "channel", "control
    // ID", "range", "on value"; "settings" for several parts at once.
    static juce::String part(SettingPart part);
    // The step of one part of one setting: "Knob 6 channel", "LED 3 Ableton mode".
    static juce::String step(SettingId id, SettingPart part);
    // "SAME AS KNOB 7, BUTTON 3", "SAME AS KNOB 7, KNOB 8 AND 2 MORE"; empty for none.
    static juce::String conflict(const std::vector<SettingId>& others);
    // The name a control's settings go by in captions: "KNOB 6", "BUTTON 3".
    static juce::String control(bool analog, int index);
    // What the other kind is called when a paste is refused.
    static juce::String kind(bool analog);
};
