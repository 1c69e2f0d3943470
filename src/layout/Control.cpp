/*
 * Stores one control's layout data unchanged and tests points against its picture.
 */
#include "layout/Control.h"

Control::Control(int id, int next_id, ControlType type, const juce::String& name,
                 const juce::Rectangle<int>& image_rectangle)
    : Control(id, next_id, type, name, image_rectangle, {})
{
}

Control::Control(int id, int next_id, ControlType type, const juce::String& name,
                 const juce::Rectangle<int>& image_rectangle, const juce::Rectangle<int>& display_position)
    : control_id(id)
    , next(next_id)
    , control_type(type)
    , control_name(name)
    , image(image_rectangle)
    , display(display_position)
{
}

bool Control::hit(const juce::Point<int>& p) const
{
    // With x 10 and width 5, x values 10 to 14 hit and 15 misses, so pictures that share an edge
    // never both match.
    return p.x >= image.getX() && p.x < image.getRight() && p.y >= image.getY() && p.y < image.getBottom();
}
