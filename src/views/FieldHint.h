#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A word that shows for a moment in a field's own place, over its right end: the
// range a typed number was clamped into ("1–16"), so that 25 does not turn into 16
// without a word. It goes after HINT_MS, or when told.
class FieldHint : public juce::Label, private juce::Timer
{
public:
    static constexpr int HINT_MS = 1500;

    FieldHint();
    ~FieldHint() override;

    // Shows the text over the right end of the field, a sibling of this hint.
    void show_over(const juce::Component& field, const juce::String& text);
    void hide();

private:
    void timerCallback() override { hide(); }
};
