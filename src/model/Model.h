#pragma once

#include "model/ModelAnalog.h"
#include "model/ModelDigital.h"
#include "model/ModelLED.h"
#include "model/ModelOwner.h"

#include <array>

// The whole configuration of the controller: one settings record per control, at
// fixed places for the model's life. Index i of each kind is the control with id i
// in the panel layout and in the controller's messages.
class Model
{
public:
    static constexpr int ANALOG_COUNT = 35;
    static constexpr int DIGITAL_COUNT = 24;
    static constexpr int LED_COUNT = 24;
    // No configuration document comes near this size (a full one is about ten
    // kilobytes): larger texts and files are refused unread.
    static constexpr size_t MAX_DOCUMENT_BYTES = 1024 * 1024;

    // owner may be null; changes then reach only the records' listeners.
    explicit Model(ModelOwner* owner);

    // The accessors do not check their index.
    ModelAnalog* analog(int index) { return &analogs[(size_t)index]; }
    ModelDigital* digital(int index) { return &digitals[(size_t)index]; }
    ModelLED* led(int index) { return &leds[(size_t)index]; }
    const ModelAnalog* analog(int index) const { return &analogs[(size_t)index]; }
    const ModelDigital* digital(int index) const { return &digitals[(size_t)index]; }
    const ModelLED* led(int index) const { return &leds[(size_t)index]; }

    // Relays of the records' change reports to the owner.
    void on_analog_change(int index);
    void on_digital_change(int index);
    void on_led_change(int index);
    void on_name_change(SettingKind kind, int index);

    // Index of the first analog record with these settings (disabled ones included),
    // or -1. The channel counts from 1.
    int find_analog(int channel, Mode mode, int number) const;
    // Index of the first button record with these settings whose on value is value
    // (the off value is not considered), or -1.
    int find_digital(int channel, Mode mode, int number, int value) const;

    // Replaces every setting from a configuration document, all or nothing: when the
    // document is not a complete, valid configuration nothing is changed and the
    // result is false. Texts above MAX_DOCUMENT_BYTES, nested deeper than any
    // configuration or with a document type definition are refused unparsed.
    // Nobody is told of the new values and nothing is sent.
    bool read(const juce::String& text);
    // The configuration document of every setting.
    juce::String write() const;

private:
    struct Elements;
    bool read_records(const Elements& elements);

    ModelOwner* owner;
    std::array<ModelAnalog, ANALOG_COUNT> analogs;
    std::array<ModelDigital, DIGITAL_COUNT> digitals;
    std::array<ModelLED, LED_COUNT> leds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Model)
};
