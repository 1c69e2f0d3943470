#include "model/MessageOrigin.h"

namespace
{
// Whether the control is enabled and sends on this channel, type and number. A
// disabled control sends nothing, so it claims no message (as it marks no
// conflict): one on the same message is left to the controls that send it.
bool sends(const ModelRecord& record, int channel, Mode mode, int number)
{
    return record.enabled() && record.midi_channel() == channel && record.mode() == mode &&
           record.number() == number;
}
} // namespace

std::optional<MessageOrigin> MessageOrigin::find(const Model& model, int channel, Mode mode, int number,
                                                 int value, bool note_off)
{
    if (!note_off)
    {
        for (int i = 0; i < Model::ANALOG_COUNT; ++i)
            if (sends(*model.analog(i), channel, mode, number))
                return MessageOrigin{
                    {SettingKind::ANALOG, i}, (float)juce::jlimit(0, 127, value) / 127.0f, false};
        for (int i = 0; i < Model::DIGITAL_COUNT; ++i)
        {
            const auto* r = model.digital(i);
            if (sends(*r, channel, mode, number) && r->on_value() == value)
                return MessageOrigin{{SettingKind::DIGITAL, i}, 0.0f, true};
        }
    }
    for (int i = 0; i < Model::DIGITAL_COUNT; ++i)
    {
        const auto* r = model.digital(i);
        if (sends(*r, channel, mode, number) && (note_off || r->off_value() == value))
            return MessageOrigin{{SettingKind::DIGITAL, i}, 0.0f, false};
    }
    return std::nullopt;
}
