// Feeds arbitrary messages through the link's dispatch and checks that whatever
// reaches the listener is within the model's ranges. The input is a sequence of
// messages, each a length byte followed by that many bytes.

#include "FuzzChecks.h"
#include "device/MIDIDispatch.h"
#include "device/SysEx.h"

#include <algorithm>
#include <cstdint>

namespace
{
using namespace fuzz_checks;

// Stands in for the editor at the end of dispatch: each callback aborts the run when a value is
// out of range. Dispatch has no business reporting a link state, so on_state fails outright.
struct Checker : MIDIListener
{
    void on_state(MIDIState) override { check(false); }

    void on_set_analog(int index, const MIDIAnalog& s) override
    {
        check(index >= 0 && index < 35);
        // A disabled control must arrive with every other setting at its default, not with
        // leftovers from the message.
        check(s.enabled || s == MIDIAnalog{});
        check(is_channel(s.midi_channel) && is_value(s.number) && is_value(s.min_value) &&
              is_value(s.max_value));
    }

    void on_set_digital(int index, const MIDIDigital& s) override
    {
        check(index >= 0 && index < 24);
        check(s.enabled || s == MIDIDigital{});
        check(is_channel(s.midi_channel) && is_value(s.number) && is_value(s.on_value) &&
              is_value(s.off_value));
    }

    void on_set_led(int index, const MIDILED& s) override
    {
        check(index >= 0 && index < 24);
        check(s.enabled || s == MIDILED{});
        check(is_channel(s.midi_channel) && is_value(s.number));
    }

    void on_cc(int channel, int number, int value) override
    {
        check(is_channel(channel) && is_value(number) && is_value(value));
    }

    void on_note_on(int channel, int note, int velocity) override
    {
        // A note-on with velocity 0 is a note-off in MIDI, so 90 3C 00 must not arrive here.
        check(is_channel(channel) && is_value(note) && velocity >= 1 && velocity <= 127);
    }

    void on_note_off(int channel, int note, int velocity) override
    {
        check(is_channel(channel) && is_value(note) && is_value(velocity));
    }

    void on_ping() override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Checker checker;
    std::size_t at = 0;
    while (at < size)
    {
        const std::size_t wanted = data[at++];
        // A length byte larger than what is left is cut to the rest: 05 90 3C yields the two-byte
        // message 90 3C. A zero length, or a length byte at the very end, yields no message.
        const std::size_t length = std::min(wanted, size - at);
        if (length == 0)
            continue;
        const juce::MidiMessage message(data + at, static_cast<int>(length));
        at += length;

        MIDIDispatch::dispatch(message, checker);
        // The data size leaves out the enclosing F0 and F7. Five bytes precede the version, so ten
        // data bytes must give five characters, as in "1.4.2".
        if (SysEx::is_identity(message))
            check(SysEx::firmware(message).length() == message.getSysExDataSize() - 5);
    }
    return 0;
}
