#pragma once

#include "device/MIDIAnalog.h"
#include "device/MIDIDigital.h"
#include "device/MIDILED.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The controller's system-exclusive messages: F0 00 21 13 01, a command byte, the
// payload, F7. Builds every message the editor sends and recognises and decodes
// every reply it accepts.
class SysEx
{
public:
    enum Command : juce::uint8
    {
        HANDSHAKE = 0x00,
        FACTORY = 0x01,
        COMMIT = 0x02,
        RELOAD = 0x03,
        DIGITAL = 0x05,
        DIGITAL_QUERY = 0x06,
        ANALOG = 0x07,
        ANALOG_QUERY = 0x08,
        LED = 0x09,
        LED_QUERY = 0x0A,
        PING_REPLY = 0x14,
        PING = 0x15,
        IDENTITY = 0x7D
    };

    // What a message from the controller is, by its data size and header alone.
    enum class Reply
    {
        NONE,
        PING,
        DIGITAL,
        LED,
        ANALOG
    };

    // A seven-byte command without payload (handshake, factory, commit, reload, ping).
    static juce::MidiMessage command(Command command);
    // A query for the settings of one control.
    static juce::MidiMessage query(Command command, int index);

    static juce::MidiMessage analog(int index, const MIDIAnalog& settings);
    static juce::MidiMessage digital(int index, const MIDIDigital& settings);
    static juce::MidiMessage led(int index, const MIDILED& settings);

    static Reply recognise(const juce::MidiMessage& message);

    // Decode a recognised settings reply. False, leaving the arguments alone, when
    // the index is outside the controller's controls, the channel byte above 0F or
    // a byte of the payload not a 7-bit data byte.
    static bool decode_analog(const juce::MidiMessage& message, int& index, MIDIAnalog& settings);
    static bool decode_digital(const juce::MidiMessage& message, int& index, MIDIDigital& settings);
    static bool decode_led(const juce::MidiMessage& message, int& index, MIDILED& settings);

    // An identity reply: at least five data bytes, the header and command 7D.
    static bool is_identity(const juce::MidiMessage& message);
    // The firmware text of an identity reply, one character per byte; a byte
    // that is no printable ASCII character reads as '?'.
    static juce::String firmware(const juce::MidiMessage& message);

private:
    SysEx() = delete;
};
