#include "model/MessageOrigin.h"

std::optional<MessageOrigin> MessageOrigin::find(const Model& model, int channel, Mode mode, int number,
                                                 int value, bool note_off)
{
    if (!note_off)
    {
        if (const int a = model.find_analog(channel, mode, number); a >= 0)
            return MessageOrigin{
                {SettingKind::ANALOG, a}, (float)juce::jlimit(0, 127, value) / 127.0f, false};
        if (const int d = model.find_digital(channel, mode, number, value); d >= 0)
            return MessageOrigin{{SettingKind::DIGITAL, d}, 0.0f, true};
    }
    for (int i = 0; i < Model::DIGITAL_COUNT; ++i)
    {
        const auto* r = model.digital(i);
        if (r->midi_channel() == channel && r->mode() == mode && r->number() == number &&
            (note_off || r->off_value() == value))
            return MessageOrigin{{SettingKind::DIGITAL, i}, 0.0f, false};
    }
    return std::nullopt;
}
