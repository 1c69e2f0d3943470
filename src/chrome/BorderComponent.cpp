/*
 * Draws a card behind one component and takes its size from that component once, at construction.
 */
#include "chrome/BorderComponent.h"

#include "chrome/Palette.h"

BorderComponent::BorderComponent(juce::Component* framed) : content(framed)
{
    addAndMakeVisible(content);
    // With the content at (2, 7), the extra 9 and 14 leave 7 free on the right and below.
    setSize(content->getWidth() + 9, content->getHeight() + 14);
}

BorderComponent::~BorderComponent() = default;

void BorderComponent::paint(juce::Graphics& g)
{
    constexpr float corner = 7.0f;
    const auto w = (float)getWidth() - 4.0f;
    const auto h = (float)getHeight() - 4.0f;
    g.setColour(DARK_COLOUR);
    g.fillRoundedRectangle(2.5f, 2.5f, w, h, corner);
    g.setColour(LIGHT_COLOUR);
    g.fillRoundedRectangle(0.5f, 0.5f, w, h, corner);
    g.setColour(DARK_COLOUR);
    g.drawRoundedRectangle(0.5f, 0.5f, w, h, corner, 1.0f);
}

void BorderComponent::resized()
{
    content->setTopLeftPosition(2, 7);
}
