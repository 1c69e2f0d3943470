#pragma once

#include "chrome/CustomLookAndFeel.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Installs the editor's look and feel as the default for one test, as the
// application does before it builds its window.
class WithLookAndFeel : public testing::Test
{
protected:
    void SetUp() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel(&look_and_feel);
        juce::Typeface::clearTypefaceCache();
    }
    void TearDown() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        juce::Typeface::clearTypefaceCache();
    }

    CustomLookAndFeel look_and_feel;
};

// The component and its children painted into an ARGB image of its size, on a
// transparent ground.
inline juce::Image render(juce::Component& component)
{
    return component.createComponentSnapshot(component.getLocalBounds(), false);
}

// Whether the pixel at (x, y) matches expected in every channel, alpha included,
// within tolerance (antialiasing and alpha blending round differently).
inline testing::AssertionResult pixel_is(const juce::Image& image, int x, int y, juce::Colour expected,
                                         int tolerance = 2)
{
    const auto actual = image.getPixelAt(x, y);
    const int channels[][2]{{actual.getRed(), expected.getRed()},
                            {actual.getGreen(), expected.getGreen()},
                            {actual.getBlue(), expected.getBlue()},
                            {actual.getAlpha(), expected.getAlpha()}};
    for (const auto& channel : channels)
        if (std::abs(channel[0] - channel[1]) > tolerance)
            return testing::AssertionFailure()
                   << "pixel (" << x << ", " << y << ") is " << actual.toDisplayString(true) << ", expected "
                   << expected.toDisplayString(true);
    return testing::AssertionSuccess();
}

// A transparent pixel: nothing was drawn there.
inline const juce::Colour NOTHING{juce::Colours::transparentBlack};

// The smallest rectangle holding every pixel of area that passes the test.
template<typename Test>
juce::Rectangle<int> ink_bounds(const juce::Image& image, juce::Rectangle<int> area, Test&& is_ink)
{
    juce::Rectangle<int> bounds;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (is_ink(image.getPixelAt(x, y)))
                bounds = bounds.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1)
                                          : bounds.getUnion(juce::Rectangle<int>(x, y, 1, 1));
    return bounds;
}

// A left-button press at p, delivered straight to the component.
inline void press(juce::Component& component, juce::Point<int> p)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent event(
        juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(),
        juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure,
        juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
        juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &component, &component,
        now, p.toFloat(), now, 1, false);
    component.mouseDown(event);
}
