#pragma once

#include "model/ModelRecord.h"

// Settings of one button. A new button sends 0 when on and 127 when off.
class ModelDigital : public ModelRecord
{
public:
    bool toggle() const { return toggles; }
    void set_toggle(bool value) { update(toggles, value); }

    int on_value() const { return on; }
    void set_on_value(int value) { update(on, value); }

    int off_value() const { return off; }
    void set_off_value(int value) { update(off, value); }

    // Sets the record from a "Digital" element's attributes, silently; true when
    // every value is in range.
    bool read(const juce::XmlElement* e);
    // Adds the record's attributes (all but id) to the element.
    void write(juce::XmlElement* e) const;

private:
    void relay() override;
    void relay_name() override;

    bool toggles = false;
    int on = 0;
    int off = 127;
};
