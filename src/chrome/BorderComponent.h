#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A light card with rounded corners, a dark outline and a dark drop shadow around
// one component, which it shows but does not own.
class BorderComponent : public juce::Component
{
public:
    // Takes the size of content, which must already have its own, plus the card.
    explicit BorderComponent(juce::Component* content);
    ~BorderComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    juce::Component* content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BorderComponent)
};
