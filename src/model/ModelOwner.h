#pragma once

enum class SettingKind;

// Told, with the record's index, once per change of one settings record (after a
// single setter or at the end of a change batch), before the record's listener.
class ModelOwner
{
public:
    virtual ~ModelOwner() = default;
    virtual void on_analog_change(int index) = 0;
    virtual void on_digital_change(int index) = 0;
    virtual void on_led_change(int index) = 0;
    // A record's name changed and nothing else did (a name is never sent to the
    // controller, so it has a report of its own); told before the record's listener.
    virtual void on_name_change(SettingKind /*kind*/, int /*index*/) {}
};
