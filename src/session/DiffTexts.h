#pragma once

#include "device/SettingsDiff.h"

#include <juce_core/juce_core.h>

// The words in which the differences between two configurations are shown, each
// side named by where it is ("in the file", "on the controller").
class DiffTexts
{
public:
    // One setting's differences on one line: "Knob 6: channel 3 in the file, 5 on
    // the controller; control ID 21 in the file, 40 on the controller", or "Knob 6:
    // unknown on the controller".
    static juce::String line(const SettingsDiff::Change& change, const juce::String& ours,
                             const juce::String& theirs);
    // A line for each setting, in the order of the controls' names ("Button 2"
    // before "Button 10", buttons before knobs).
    static juce::StringArray lines(const SettingsDiff& diff, const juce::String& ours,
                                   const juce::String& theirs);
    // "12 settings on 7 controls will change".
    static juce::String summary(const SettingsDiff& diff);
    // The control's name as the layout gives it ("Knob 6", "LED 5").
    static juce::String name(SettingId id);
};
