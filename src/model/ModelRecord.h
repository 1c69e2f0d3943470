#pragma once

#include "model/Mode.h"
#include "model/ModelListener.h"

#include <juce_core/juce_core.h>

class Model;

// The settings every control has, and the change-report rule they share: a setter
// that stores a different value reports once, first to the model's owner (through
// the model's relay for the record's kind), then to the record's listener. A change
// batch folds any number of changes into one report at its end.
//
// Records store what they are given; the editors and the file reader keep values in
// range. Records live inside their model for its whole life and are never copied.
class ModelRecord
{
public:
    ModelRecord() = default;
    virtual ~ModelRecord() = default;

    void set_owner(Model* owner_model, int record_index);
    int index() const { return record_index; }

    void set_listener(ModelListener* new_listener) { listener = new_listener; }
    ModelListener* current_listener() const { return listener; }

    // The user's name for the control (see ControlName); empty when it has none.
    // A change of the name alone reports through the owner's on_name_change
    // instead of the relay for the record's kind; in a batch that changes other
    // values too, the batch's one report covers it.
    juce::String name() const { return record_name; }
    void set_name(const juce::String& text);

    bool enabled() const { return is_enabled; }
    void set_enabled(bool value) { update(is_enabled, value); }

    Mode mode() const { return record_mode; }
    void set_mode(Mode value) { update(record_mode, value); }

    int midi_channel() const { return channel; }
    void set_midi_channel(int value) { update(channel, value); }

    int number() const { return record_number; }
    void set_number(int value) { update(record_number, value); }

    // Reports a change without changing anything, by the same rule as a setter.
    void changed();

    // Opens a batch; a flag, not a counter: the first end_change closes it.
    void begin_change() { in_change = true; }
    void end_change();

protected:
    template<typename T>
    void update(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        changed();
    }

    Model* model() const { return owner; }

    // Calls the model's relay for this kind of record.
    virtual void relay() = 0;
    // Calls the model's relay of a name change with this record's kind.
    virtual void relay_name() = 0;

    // Reads name, enabled and mode, the start every record's element shares.
    // False when mode is neither "cc" nor "note" (or missing).
    bool read_common(const juce::XmlElement& e);
    void write_common(juce::XmlElement& e) const;

    static bool is_channel(int value) { return value >= 1 && value <= 16; }
    static bool is_value(int value) { return value >= 0 && value <= 127; }

    juce::String record_name;
    bool is_enabled = true;
    Mode record_mode = CC;
    int channel = 1;
    int record_number = 1;

private:
    void report();
    void report_name();

    Model* owner = nullptr;
    int record_index = 0;
    ModelListener* listener = nullptr;
    bool in_change = false;
    bool change_pending = false;
    bool name_pending = false;
};
