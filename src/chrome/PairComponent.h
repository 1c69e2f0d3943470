#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Two components side by side, two pixels apart; shows them but does not own them.
class PairComponent : public juce::Component
{
public:
    // Both must already have their sizes; the pair takes the size of both.
    PairComponent(juce::Component* first, juce::Component* second);
    ~PairComponent() override;

    void resized() override;

private:
    juce::Component* first;
    juce::Component* second;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PairComponent)
};
