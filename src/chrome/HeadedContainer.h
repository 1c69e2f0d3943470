#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One component under a header: a dark rule across the top with, at its right end,
// a dark tab holding the heading in pink. Shows the component but does not own it.
class HeadedContainer : public juce::Component
{
public:
    // content may be null: then only the header is drawn. With stretch the content
    // fills whatever lies below the header; with fit the container takes the
    // content's present size plus the header's.
    HeadedContainer(const juce::String& heading, juce::Component* content, bool stretch, bool fit);
    ~HeadedContainer() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    juce::String heading;
    juce::Component* content;
    bool stretch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HeadedContainer)
};
