/*
 * Sorts one controller message into the matching listener call. SysEx goes to a switch on the
 * recognised reply, where settings are decoded before they are handed on; the rest must pass a
 * check of its bytes before it is read as a note or controller message. Whatever fails a check or
 * fits no case is dropped without a report.
 */
#include "device/MIDIDispatch.h"

#include "device/SysEx.h"

namespace
{
// A complete three-byte channel message whose two data bytes are 7-bit.
bool is_channel_message(const juce::MidiMessage& message)
{
    const auto* raw = message.getRawData();
    // The size is tested first, so a shorter message is rejected before its missing data bytes are
    // read.
    return message.getRawDataSize() == 3 && raw[1] <= 0x7F && raw[2] <= 0x7F;
}

void dispatch_sysex(const juce::MidiMessage& message, MIDIListener& listener)
{
    int index = 0;
    switch (SysEx::recognise(message))
    {
        case SysEx::Reply::PING:
            listener.on_ping();
            break;
        case SysEx::Reply::DIGITAL:
        {
            MIDIDigital settings;
            // The decoder fills both index and settings; when it returns false neither is passed
            // on.
            if (SysEx::decode_digital(message, index, settings))
                listener.on_set_digital(index, settings);
            break;
        }
        case SysEx::Reply::LED:
        {
            MIDILED settings;
            if (SysEx::decode_led(message, index, settings))
                listener.on_set_led(index, settings);
            break;
        }
        case SysEx::Reply::ANALOG:
        {
            MIDIAnalog settings;
            if (SysEx::decode_analog(message, index, settings))
                listener.on_set_analog(index, settings);
            break;
        }
        case SysEx::Reply::NONE:
            break;
    }
}
} // namespace

void MIDIDispatch::dispatch(const juce::MidiMessage& message, MIDIListener& listener)
{
    if (message.getRawDataSize() <= 0)
        return;
    if (message.isSysEx())
    {
        dispatch_sysex(message, listener);
        return;
    }
    if (!is_channel_message(message))
        return;
    const int channel = message.getChannel();
    // Relies on isNoteOn being false for velocity 0: the bytes 90 3C 00 fall through to isNoteOff
    // and arrive as a note-off for note 60 on channel 1.
    if (message.isNoteOn())
        listener.on_note_on(channel, message.getNoteNumber(), message.getVelocity());
    else if (message.isNoteOff())
        listener.on_note_off(channel, message.getNoteNumber(), message.getVelocity());
    else if (message.isController())
        listener.on_cc(channel, message.getControllerNumber(), message.getControllerValue());
}
