#include "views/NameLabels.h"

namespace
{
// The knobs' and sliders' columns lie 72 pixels apart, the buttons' 63: a strip
// leaves a pixel or more to its neighbour's.
constexpr int COLUMN_WIDTH = 70;
constexpr int BUTTON_WIDTH = 62;
} // namespace

juce::Rectangle<int> NameLabels::area(const Control& control)
{
    const auto image = control.image_rectangle();
    const auto track = control.display_position();
    switch (control.type())
    {
        case KNOB:
            // Over the lower ticks of its scale, down to its area's edge: the
            // next row's area begins three pixels further down.
            return {track.getCentreX() - COLUMN_WIDTH / 2, image.getBottom() - HEIGHT + 2, COLUMN_WIDTH,
                    HEIGHT};
        case SLIDER:
            if (track.getHeight() > track.getWidth())
                return {track.getCentreX() - COLUMN_WIDTH / 2, image.getBottom() + 2, COLUMN_WIDTH, HEIGHT};
            // The cross fader, as wide as its scale.
            return {image.getX(), image.getBottom() + 2, image.getWidth(), HEIGHT};
        case BUTTON:
        case LED:
        default:
            return {image.getCentreX() - BUTTON_WIDTH / 2, image.getBottom() + 2, BUTTON_WIDTH, HEIGHT};
    }
}
