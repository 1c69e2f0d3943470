#pragma once

#include "layout/Control.h"

#include <memory>
#include <vector>

// The controls of the controller's face, read once from the embedded layout
// description. Pointers it hands out stay valid for the life of the process.
class ControlList
{
public:
    // The one layout, built from the embedded description on first use.
    static ControlList& get();

    // An empty layout for read() to fill; get() and tests make one.
    ControlList() = default;
    // A layout read from text.
    explicit ControlList(const juce::String& text);

    // Appends the controls of a layout text. False at the first bad element; the
    // controls read before it stay.
    bool read(const juce::String& text);

    // The first analog control, then the first button, whose picture rectangle holds
    // p; LEDs are never found by position. Null when none does.
    Control* find(const juce::Point<int>& p) const;
    Control* find_analog(int id) const;
    Control* find_digital(int id) const;
    Control* find_led(int id) const;

    int analog_count() const { return (int)analogs.size(); }
    int digital_count() const { return (int)digitals.size(); }
    int led_count() const { return (int)leds.size(); }

    // "ImageRegion": (xmin, ymin, xmax - xmin, ymax - ymin); every attribute
    // required and not negative.
    static bool read_rectangle(const juce::XmlElement* e, juce::Rectangle<int>* out);
    // "Position": a knob centre, a vertical or a horizontal slider track.
    static bool read_position(const juce::XmlElement* e, juce::Rectangle<int>* out);

private:
    using List = std::vector<std::unique_ptr<Control>>;
    static Control* find_id(const List& list, int id);

    List analogs;
    List digitals;
    List leds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ControlList)
};
