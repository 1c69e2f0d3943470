#pragma once

#include "model/ModelRecord.h"

// Settings of one analog control (knob, slider or cross fader).
class ModelAnalog : public ModelRecord
{
public:
    int min_value() const { return minimum; }
    void set_min_value(int value) { update(minimum, value); }

    int max_value() const { return maximum; }
    void set_max_value(int value) { update(maximum, value); }

    bool invert() const { return inverted; }
    // Zero turns the inversion off, any other value on.
    void set_invert(int value) { update(inverted, value != 0); }

    // Sets the record from an "Analog" element's attributes, silently; true when
    // every value is in range.
    bool read(const juce::XmlElement* e);
    // Adds the record's attributes (all but id) to the element.
    void write(juce::XmlElement* e) const;

private:
    void relay() override;
    void relay_name() override;

    int minimum = 0;
    int maximum = 127;
    bool inverted = false;
};
