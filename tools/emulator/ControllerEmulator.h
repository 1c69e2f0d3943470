#pragma once

#include "device/Clock.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

// Plays the controller for the editor: answers the handshake with its identity
// and firmware text, answers every query with the settings message of that
// control, stores every settings message it receives, commits (02), reloads (03)
// and restores its factory settings (01), and answers pings. It can also move its
// controls as a user would, and misbehave in the ways a faulty device or cable
// does.
//
// The emulator is not thread-safe: receive it messages, move its controls and
// change its faults from one thread (the message thread in tests).
class ControllerEmulator
{
public:
    // How the emulator's messages reach the editor.
    using Sender = std::function<void(const juce::MidiMessage&)>;

    enum Kind
    {
        ANALOG,
        DIGITAL,
        LED
    };

    // A control's settings as the controller keeps them, byte for byte as they
    // travel after the index: channel byte, mode byte, number and, for analog
    // controls and buttons, two values.
    struct Settings
    {
        juce::uint8 channel = 0;
        juce::uint8 mode = 0;
        juce::uint8 number = 0;
        juce::uint8 first = 0;
        juce::uint8 second = 0;

        bool operator==(const Settings& o) const
        {
            return channel == o.channel && mode == o.mode && number == o.number && first == o.first &&
                   second == o.second;
        }
    };

    // Misbehaviours, each applied to the replies sent while it is set.
    enum class Fault
    {
        NONE,
        SILENT,        // no reply at all
        LATE,          // replies held back until release_held
        DROP,          // every second reply lost, starting with the second
        DUPLICATE,     // every reply sent twice
        TOO_LONG,      // settings and ping replies with one data byte more
        TOO_SHORT,     // settings and ping replies with one data byte less
        WRONG_HEADER,  // the manufacturer identifier's last byte wrong
        INDEX_RANGE,   // settings replies whose index is past the last control
        CHANNEL_RANGE, // settings replies whose channel byte is above 0F
        DISABLED_MODE  // settings replies with mode byte 00, other bytes as stored
    };

    explicit ControllerEmulator(Sender send_to_editor);

    // A message from the editor.
    void receive(const juce::MidiMessage& message);

    void set_fault(Fault fault);
    // Sends this many more replies, then falls silent, as a controller whose cable
    // is pulled half way through a conversation; -1 never falls silent.
    void fall_silent_after(int replies) { replies_left = replies; }
    // Sends the replies LATE held back, in order.
    void release_held();

    // The ways a slow or lossy device fails a settings conversation, on top of the
    // fault above and of one another. The drops apply to settings replies only:
    // the handshake and the pings have the faults above.
    //
    // Loses the nth settings reply from now on (1: the next one); 0 loses none.
    void drop_reply(int n) { reply_to_drop = n; }
    // Loses each settings reply with this probability (0 to 1), drawn from a
    // generator seeded with seed, so that a run can be repeated.
    void drop_share(double share, juce::int64 seed);
    // Sends each reply this many milliseconds after the message it answers, in
    // order; release_due sends those whose time has come. 0 answers at once, or
    // right after the replies still held back.
    void set_reply_delay(double milliseconds) { reply_delay = milliseconds; }
    // Sends each reply no sooner than this many milliseconds after the one before,
    // as a device that streams its answers one after another does (through
    // release_due); 0 lets them go together.
    void set_reply_spacing(double milliseconds) { reply_spacing = milliseconds; }
    // The clock messages arrive by (the system's unless told).
    void use_clock(Clock& time) { clock = &time; }
    // Sends the delayed replies due at this time of the clock, in order.
    void release_due(double now);
    bool has_delayed() const { return !delayed.empty(); }
    // Ignores every settings message for this control and keeps its old settings,
    // which its query replies then carry, as a device that refuses a value does.
    void refuse(Kind kind, int index);
    void accept_all() { refused.clear(); }
    // Answers no query for this control, as a device whose firmware skips it.
    void mute(Kind kind, int index) { muted.emplace_back(kind, index); }
    void unmute_all() { muted.clear(); }
    // Loses a system-exclusive message that arrives less than this many
    // milliseconds after the last one taken, as a device still busy with it
    // does; 0 takes every message.
    void set_sysex_gap(double milliseconds) { sysex_gap = milliseconds; }
    // Loses the next n system-exclusive messages it receives, whatever they are.
    void lose_messages(int n) { messages_to_lose = n; }
    // How many system-exclusive messages the gap and lose_messages have lost.
    int lost() const { return lost_messages; }
    // Ignores the next n commits (02), its memory kept as it was, as a device
    // that loses them does; -1 ignores every commit from now on, 0 none.
    void ignore_commits(int n) { commits_to_ignore = n; }
    void set_firmware(const juce::String& text) { firmware = text; }

    static int count(Kind kind);
    Settings current(Kind kind, int index) const { return table(current_settings, kind)[index]; }
    // Whether a settings message, as the editor sends it, says what the emulator
    // holds now for its control (for a disabled control: that it is disabled).
    bool holds(const juce::MidiMessage& settings_message) const;
    // The same of what its memory holds.
    bool stores(const juce::MidiMessage& settings_message) const;
    Settings stored(Kind kind, int index) const { return table(stored_settings, kind)[index]; }
    Settings factory(Kind kind, int index) const { return table(factory_settings, kind)[index]; }
    void set_current(Kind kind, int index, const Settings& settings);

    // Moves an analog control to a position from 0 (bottom, left) to 127 and sends
    // the message its current settings call for, with the position scaled into
    // its value range (reversed when inverted). A disabled control sends nothing.
    void move_analog(int index, int position);
    // Presses a button and lets it go: a momentary button sends its on value, then
    // its off value; a toggling button sends them on alternate presses. Notes are
    // sent as note-on messages with the value as velocity.
    void press_button(int index);
    // Half a press: pushes a button down (true) or lets it go (false). A
    // momentary button sends its on value when pushed and its off value when let
    // go; a toggling button sends on the push only.
    void hold_button(int index, bool down);

    // Every message received from the editor, in order.
    const std::vector<juce::MidiMessage>& received() const { return log; }
    // When each of them arrived, in milliseconds of the clock (the system's
    // monotonic clock, which every process shares, unless told otherwise).
    const std::vector<double>& received_times() const { return log_times; }
    void clear_received()
    {
        log.clear();
        log_times.clear();
    }

private:
    // The settings of every control: analog controls, then buttons, then LEDs.
    struct Bank
    {
        std::array<Settings, 35> analogs{};
        std::array<Settings, 24> digitals{};
        std::array<Settings, 24> leds{};
    };

    static Settings* table(Bank& bank, Kind kind);
    static const Settings* table(const Bank& bank, Kind kind);
    static bool says(const juce::MidiMessage& settings_message, const Bank& bank);

    void answer_query(Kind kind, const juce::uint8* data, int size);
    void store(Kind kind, const juce::uint8* data, int size);
    enum class ReplyKind
    {
        IDENTITY,
        PING,
        SETTINGS
    };

    void reply(std::vector<juce::uint8> data, ReplyKind kind);
    void send_channel_message(const Settings& s, int value);

    bool is_refused(Kind kind, int index) const;
    void send_or_delay(const juce::MidiMessage& message);

    Sender sender;
    Clock* clock = &Clock::system();
    juce::String firmware{"1.4.2"};
    Fault fault = Fault::NONE;
    int reply_count = 0;
    int replies_left = -1;
    std::vector<juce::MidiMessage> held;
    int reply_to_drop = 0;
    double share_to_drop = 0.0;
    juce::Random random;
    double reply_delay = 0.0;
    // The time each received message arrived, for the delay and the gap.
    double arrival = 0.0;
    std::deque<std::pair<double, juce::MidiMessage>> delayed;
    double reply_spacing = 0.0;
    double last_due = -1.0e9;
    std::vector<std::pair<Kind, int>> refused;
    std::vector<std::pair<Kind, int>> muted;
    double sysex_gap = 0.0;
    double last_sysex = -1.0e9;
    int lost_messages = 0;
    int messages_to_lose = 0;
    int commits_to_ignore = 0;
    std::vector<juce::MidiMessage> log;
    std::vector<double> log_times;
    std::array<bool, 24> toggled{};
    Bank factory_settings;
    Bank stored_settings;
    Bank current_settings;
};
