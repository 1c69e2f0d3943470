/*
 * Draws a heading tab and places the content below it. The height helpers follow the font, so
 * painting, fitting and layout agree.
 */
#include "chrome/HeadedContainer.h"

#include "chrome/CustomLookAndFeel.h"
#include "chrome/Palette.h"

namespace
{
constexpr int TAB_WIDTH = 80;

int font_height()
{
    return (int)CustomLookAndFeel::getFont().getHeight();
}

// The header's height: the tab, the rule and the gap below it.
int header_height()
{
    // With the 11-pixel font this is 24: the rule is at y 14, leaving nine pixels free below it.
    return font_height() + 13;
}
} // namespace

HeadedContainer::HeadedContainer(const juce::String& heading_text, juce::Component* framed,
                                 bool stretch_content, bool fit)
    : heading(heading_text), content(framed), stretch(stretch_content)
{
    if (content == nullptr)
        return;
    addAndMakeVisible(content);
    // Content of 300 by 200 makes the container 300 by 224. Without fit the owner must set the
    // size.
    if (fit)
        setSize(content->getWidth(), content->getHeight() + header_height());
}

HeadedContainer::~HeadedContainer() = default;

void HeadedContainer::paint(juce::Graphics& g)
{
    const int fh = font_height();
    g.setColour(DARK_COLOUR);
    g.fillRect(0, fh + 3, getWidth(), 1);
    g.fillRect(getWidth() - TAB_WIDTH, 0, TAB_WIDTH, fh + 4);
    g.setColour(PINK_COLOUR);
    g.setFont(CustomLookAndFeel::getFont());
    g.drawText(heading, getWidth() - TAB_WIDTH, 2, TAB_WIDTH, fh + 2, juce::Justification::centred, false);
}

void HeadedContainer::resized()
{
    if (content == nullptr)
        return;
    // Without stretch the content keeps its own size and only its position is set.
    if (stretch)
        content->setBounds(0, header_height(), getWidth(), getHeight() - header_height());
    else
        content->setTopLeftPosition(0, header_height());
}
