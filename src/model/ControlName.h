#pragma once

#include <juce_core/juce_core.h>

// A control's own name, the user's label for it ("Filter cutoff"): free text of
// at most MAX_LENGTH characters without control characters. It belongs to the
// configuration and its file; the controller has no place for it.
class ControlName
{
public:
    static constexpr int MAX_LENGTH = 24;

    // The text as a name: control characters (line breaks, tabs) dropped, then
    // cut to MAX_LENGTH characters.
    static juce::String clean(const juce::String& text);
    // The name in capitals, as the editing surface shows names: beyond ASCII
    // too, whatever the system's locale ("Réverb" is "RÉVERB", "Øre" "ØRE").
    static juce::String capitals(const juce::String& name);
    // Whether a character may stand in a name.
    static bool allowed(juce::juce_wchar c);
};
