#pragma once

#include "layout/ControlType.h"

#include <juce_graphics/juce_graphics.h>

// One control of the panel layout: its id within its group, where it sits on the
// panel picture and, for analog controls, where its indicator is drawn.
class Control
{
public:
    // Buttons and LEDs: the display position is all zeros.
    Control(int id, int next_id, ControlType type, const juce::String& name,
            const juce::Rectangle<int>& image_rectangle);
    // Knobs and sliders: a knob's centre (width and height 0), a vertical slider's
    // track (x, top, 0, length) or a horizontal slider's track (left, y, length, 0).
    Control(int id, int next_id, ControlType type, const juce::String& name,
            const juce::Rectangle<int>& image_rectangle, const juce::Rectangle<int>& display_position);

    int id() const { return control_id; }
    // The id of the control that follows this one in its group's reading order, or -1.
    int next_id() const { return next; }
    ControlType type() const { return control_type; }
    juce::String name() const { return control_name; }
    juce::Rectangle<int> image_rectangle() const { return image; }
    juce::Rectangle<int> display_position() const { return display; }

    // True when p lies in the image rectangle: left and top edges inside, right
    // and bottom edges outside.
    bool hit(const juce::Point<int>& p) const;

private:
    int control_id;
    int next;
    ControlType control_type;
    juce::String control_name;
    juce::Rectangle<int> image;
    juce::Rectangle<int> display;
};
