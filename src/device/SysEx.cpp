/*
 * Translates between the records of the controls and the controller's system-exclusive bytes,
 * keeping no state between calls. On the way out a record becomes a small payload, which frame()
 * puts behind the header and the command. On the way in recognise() tells messages apart by exact
 * size, header and command, check_settings() tests the ranges, and only then are the bytes read
 * into a record, the shared members first. The payload positions written and the offsets read
 * describe the same layout, so a change to one side needs the other.
 */
#include "device/SysEx.h"

#include "model/Model.h"

#include <array>

namespace
{
constexpr std::array<juce::uint8, 4> HEADER{0x00, 0x21, 0x13, 0x01};
constexpr int HEADER_SIZE = 5; // the four header bytes and the command

// Data offsets of a settings reply.
constexpr int INDEX = 5;
constexpr int CHANNEL = 6;
constexpr int MODE = 7;
constexpr int NUMBER = 8;
constexpr int FIRST_VALUE = 9;
constexpr int SECOND_VALUE = 10;

// The low four bits of the mode byte hold the type, 0 for a disabled control. Bit 4 carries the
// one flag of each kind: invert, toggle or ableton.
constexpr juce::uint8 MODE_TYPE_BITS = 0x0F;
constexpr juce::uint8 MODE_NOTE = 0x01;
constexpr juce::uint8 MODE_CC = 0x02;
constexpr juce::uint8 MODE_FLAG = 0x10;
constexpr juce::uint8 MODE_HIGH_BITS = 0x70;

// The data bytes of a message from the framework, F0 and F7 left out.
struct Data
{
    const juce::uint8* bytes;
    int size;
};

// The result points into the message and must not outlive it.
Data data_of(const juce::MidiMessage& message)
{
    // A lone F0 gives a negative size.
    if (!message.isSysEx() || message.getSysExDataSize() < 0)
        return {nullptr, 0};
    return {message.getSysExData(), message.getSysExDataSize()};
}

bool has_header(const Data& data, juce::uint8 command)
{
    // Comes first because data_of() gives a null pointer with size 0 for anything that is not
    // system-exclusive.
    if (data.size < HEADER_SIZE)
        return false;
    for (size_t i = 0; i < HEADER.size(); ++i)
        if (data.bytes[i] != HEADER[i])
            return false;
    return data.bytes[HEADER.size()] == command;
}

// Frame with the given payload bytes (after the command).
template<size_t N>
juce::MidiMessage frame(SysEx::Command command, const std::array<juce::uint8, N>& payload)
{
    // createSysExMessage adds F0 and F7 itself, so the array leaves them out.
    std::array<juce::uint8, HEADER_SIZE + N> data{};
    std::copy(HEADER.begin(), HEADER.end(), data.begin());
    data[HEADER.size()] = command;
    std::copy(payload.begin(), payload.end(), data.begin() + HEADER_SIZE);
    return juce::MidiMessage::createSysExMessage(data.data(), static_cast<int>(data.size()));
}

juce::uint8 low_byte(int value)
{
    return static_cast<juce::uint8>(value & 0xFF);
}

// With cc and the flag set this gives 02 | 10 = 12 (hex), for a plain note 01. The type bits are
// never 0, so an enabled control cannot read back as disabled.
juce::uint8 mode_byte(bool cc, bool flag)
{
    return static_cast<juce::uint8>((cc ? MODE_CC : MODE_NOTE) | (flag ? MODE_FLAG : 0));
}

// Index, channel and the payload bytes of a settings reply, checked; the payload
// ends with the byte before last_offset.
bool check_settings(const Data& data, int count, int last_offset)
{
    // Reads without looking at the size: recognise() must have accepted the message before.
    for (int i = INDEX; i < last_offset; ++i)
        if (data.bytes[i] > 0x7F)
            return false;
    return data.bytes[INDEX] < count && data.bytes[CHANNEL] <= 0x0F;
}

// The members every kind shares; false when the mode byte marks the control disabled.
template<typename Record>
bool decode_common(const Data& data, Record& record)
{
    const auto mode = data.bytes[MODE];
    // Starting from the defaults lets nothing of the caller's old record survive, even when the
    // control turns out to be disabled.
    record = Record{};
    if ((mode & MODE_TYPE_BITS) == 0)
        return false;
    record.enabled = true;
    record.midi_channel = data.bytes[CHANNEL] + 1;
    // Any type other than 0 and 1 counts as cc, so mode 03 reads like 02.
    record.cc = (mode & MODE_TYPE_BITS) != MODE_NOTE;
    record.number = data.bytes[NUMBER];
    return true;
}
} // namespace

juce::MidiMessage SysEx::command(Command command)
{
    return frame(command, std::array<juce::uint8, 0>{});
}

juce::MidiMessage SysEx::query(Command command, int index)
{
    return frame(command, std::array<juce::uint8, 1>{low_byte(index)});
}

juce::MidiMessage SysEx::analog(int index, const MIDIAnalog& s)
{
    // A disabled control sends zeros for channel to maximum, and mode 0 is what decode_common()
    // takes as disabled. The last four bytes are the same for every analog control and do not come
    // from the record.
    std::array<juce::uint8, 10> p{low_byte(index), 0, 0, 0, 0, 0, 0x00, 0x0A, 0x1F, 0x1F};
    if (s.enabled)
    {
        // Channels count from 1 in the record and from 0 in the message: 16 goes out as 0F.
        p[1] = low_byte(s.midi_channel - 1);
        p[2] = mode_byte(s.cc, s.invert);
        p[3] = low_byte(s.number);
        p[4] = low_byte(s.min_value);
        p[5] = low_byte(s.max_value);
    }
    return frame(ANALOG, p);
}

juce::MidiMessage SysEx::digital(int index, const MIDIDigital& s)
{
    std::array<juce::uint8, 6> p{low_byte(index), 0, 0, 0, 0, 0};
    if (s.enabled)
    {
        p[1] = low_byte(s.midi_channel - 1);
        p[2] = mode_byte(s.cc, s.toggle);
        p[3] = low_byte(s.number);
        p[4] = low_byte(s.on_value);
        p[5] = low_byte(s.off_value);
    }
    return frame(DIGITAL, p);
}

juce::MidiMessage SysEx::led(int index, const MIDILED& s)
{
    std::array<juce::uint8, 4> p{low_byte(index), 0, 0, 0};
    if (s.enabled)
    {
        p[1] = low_byte(s.midi_channel - 1);
        p[2] = mode_byte(s.cc, s.ableton);
        p[3] = low_byte(s.number);
    }
    return frame(LED, p);
}

SysEx::Reply SysEx::recognise(const juce::MidiMessage& message)
{
    const auto data = data_of(message);
    // Each size is the five bytes of header and command plus the payload: 1 for a ping, 6 for
    // digital, 4 for LED, 10 for analog. One byte more or less makes the message NONE.
    if (data.size == 6 && has_header(data, PING_REPLY))
        return Reply::PING;
    if (data.size == 11 && has_header(data, DIGITAL))
        return Reply::DIGITAL;
    if (data.size == 9 && has_header(data, LED))
        return Reply::LED;
    if (data.size == 15 && has_header(data, ANALOG))
        return Reply::ANALOG;
    return Reply::NONE;
}

bool SysEx::decode_analog(const juce::MidiMessage& message, int& index, MIDIAnalog& settings)
{
    const auto data = data_of(message);
    // The order of the two tests matters, as check_settings() relies on the size established by
    // recognise(). The four bytes after the second value are neither checked nor decoded.
    if (recognise(message) != Reply::ANALOG || !check_settings(data, Model::ANALOG_COUNT, SECOND_VALUE + 1))
        return false;
    index = data.bytes[INDEX];
    // A disabled control is still a valid reply: the index is set, the record holds its defaults
    // and the result is true.
    if (decode_common(data, settings))
    {
        // Inverted only for exactly bit 4 of the three high bits.
        settings.invert = (data.bytes[MODE] & MODE_HIGH_BITS) == MODE_FLAG;
        settings.min_value = data.bytes[FIRST_VALUE];
        settings.max_value = data.bytes[SECOND_VALUE];
    }
    return true;
}

bool SysEx::decode_digital(const juce::MidiMessage& message, int& index, MIDIDigital& settings)
{
    const auto data = data_of(message);
    if (recognise(message) != Reply::DIGITAL || !check_settings(data, Model::DIGITAL_COUNT, SECOND_VALUE + 1))
        return false;
    index = data.bytes[INDEX];
    if (decode_common(data, settings))
    {
        // Tests bit 4 alone, unlike the analog invert: mode 31 (hex) reads as toggle, while the
        // same high bits do not read as inverted.
        settings.toggle = (data.bytes[MODE] & MODE_FLAG) != 0;
        settings.on_value = data.bytes[FIRST_VALUE];
        settings.off_value = data.bytes[SECOND_VALUE];
    }
    return true;
}

bool SysEx::decode_led(const juce::MidiMessage& message, int& index, MIDILED& settings)
{
    const auto data = data_of(message);
    if (recognise(message) != Reply::LED || !check_settings(data, Model::LED_COUNT, NUMBER + 1))
        return false;
    index = data.bytes[INDEX];
    if (decode_common(data, settings))
        settings.ableton = (data.bytes[MODE] & MODE_FLAG) != 0;
    return true;
}

bool SysEx::is_identity(const juce::MidiMessage& message)
{
    // Sets no upper limit on the size, since the text after the command varies in length.
    return has_header(data_of(message), IDENTITY);
}

juce::String SysEx::firmware(const juce::MidiMessage& message)
{
    const auto data = data_of(message);
    juce::String text;
    if (!has_header(data, IDENTITY))
        return text;
    // has_header() guarantees at least five bytes, so the difference is not negative; exactly five
    // give an empty text.
    text.preallocateBytes(static_cast<size_t>(data.size - HEADER_SIZE));
    for (int i = HEADER_SIZE; i < data.size; ++i)
    {
        const auto byte = data.bytes[i];
        // Without the cast the int would be appended as a decimal number instead of a character.
        text += static_cast<juce::juce_wchar>(byte >= 0x20 && byte < 0x7F ? byte : '?');
    }
    return text;
}
