#include "session/ControlWords.h"

juce::String ControlWords::message(const ModelRecord& record)
{
    if (!record.enabled())
        return "off";
    return "channel " + juce::String(record.midi_channel()) + (record.mode() == NOTE ? ", note " : ", CC ") +
           juce::String(record.number());
}

juce::String ControlWords::describe(const Model& model, const Control& control)
{
    const int index = control.id();
    if (control.type() == BUTTON)
    {
        if (index < 0 || index >= Model::DIGITAL_COUNT)
            return {};
        const auto& button = *model.digital(index);
        auto words = message(button);
        if (button.enabled())
            words << ", on " << button.on_value() << ", off " << button.off_value()
                  << (button.toggle() ? ", toggle" : ", momentary");
        if (index < Model::LED_COUNT)
        {
            const auto& led = *model.led(index);
            words << "; LED " << message(led);
            if (led.enabled() && led.ableton())
                words << ", Ableton mode";
        }
        return words;
    }
    if (index < 0 || index >= Model::ANALOG_COUNT)
        return {};
    const auto& analog = *model.analog(index);
    auto words = message(analog);
    if (analog.enabled())
    {
        words << ", range " << analog.min_value() << " to " << analog.max_value();
        if (analog.invert())
            words << ", inverted";
    }
    return words;
}

juce::String ControlWords::own_name(const Model& model, const Control& control)
{
    const int index = control.id();
    if (control.type() == BUTTON || control.type() == LED)
    {
        if (index < 0 || index >= Model::DIGITAL_COUNT)
            return {};
        const auto name = control.type() == BUTTON ? model.digital(index)->name() : juce::String();
        return name.isNotEmpty() ? name : model.led(index)->name();
    }
    if (index < 0 || index >= Model::ANALOG_COUNT)
        return {};
    return model.analog(index)->name();
}
