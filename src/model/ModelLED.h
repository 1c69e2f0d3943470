#pragma once

#include "model/ModelRecord.h"

// Settings of the LED under one button.
class ModelLED : public ModelRecord
{
public:
    bool ableton() const { return ableton_mode; }
    void set_ableton(bool value) { update(ableton_mode, value); }

    // Sets the record from an "LED" element's attributes, silently; true when
    // every value is in range.
    bool read(const juce::XmlElement* e);
    // Adds the record's attributes (all but id) to the element.
    void write(juce::XmlElement* e) const;

private:
    void relay() override;
    void relay_name() override;

    bool ableton_mode = false;
};
