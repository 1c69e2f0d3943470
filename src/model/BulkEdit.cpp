/*
 * Writes one channel or a run of numbers to the model records of the listed settings, passing over
 * invalid ids. An id that is not analog writes both the button and the LED record at its index.
 */
#include "model/BulkEdit.h"

void BulkEdit::set_channel(Model& model, const std::vector<SettingId>& controls, int channel)
{
    const int c = juce::jlimit(1, 16, channel);
    for (const auto id : controls)
    {
        if (!id.valid())
            continue;
        if (id.kind == SettingKind::ANALOG)
        {
            model.analog(id.index)->set_midi_channel(c);
        }
        else
        {
            model.digital(id.index)->set_midi_channel(c);
            model.led(id.index)->set_midi_channel(c);
        }
    }
}

void BulkEdit::number(Model& model, const std::vector<SettingId>& controls, int first, int step)
{
    // Kept in 64 bits: a long list with a large step passes any int's range.
    juce::int64 n = first;
    for (const auto id : controls)
    {
        if (!id.valid())
            continue;
        const int v = (int)juce::jlimit((juce::int64)0, (juce::int64)127, n);
        if (id.kind == SettingKind::ANALOG)
        {
            model.analog(id.index)->set_number(v);
        }
        else
        {
            model.digital(id.index)->set_number(v);
            model.led(id.index)->set_number(v);
        }
        // The running number itself is not clamped: first 120 and step 5 write 120, 125, 127, 127.
        // Invalid ids use up no number.
        n += step;
    }
}
