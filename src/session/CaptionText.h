#pragma once

#include <juce_core/juce_core.h>

// A sentence for the status caption, and whether it tells of a failure (something
// not done, or not finished), which the caption shows in its failure form. The
// code that words a caption decides which it is.
struct CaptionText
{
    juce::String text;
    bool failure = false;

    static CaptionText success(const juce::String& text) { return {text, false}; }
    static CaptionText failed(const juce::String& text) { return {text, true}; }
};
