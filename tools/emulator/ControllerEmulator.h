#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <functional>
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
    void set_firmware(const juce::String& text) { firmware = text; }

    static int count(Kind kind);
    Settings current(Kind kind, int index) const { return table(current_settings, kind)[index]; }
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

    // Every message received from the editor, in order.
    const std::vector<juce::MidiMessage>& received() const { return log; }
    // When each of them arrived, in milliseconds of the system's monotonic clock
    // (juce::Time::getMillisecondCounterHiRes), which every process shares.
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

    Sender sender;
    juce::String firmware{"1.4.2"};
    Fault fault = Fault::NONE;
    int reply_count = 0;
    int replies_left = -1;
    std::vector<juce::MidiMessage> held;
    std::vector<juce::MidiMessage> log;
    std::vector<double> log_times;
    std::array<bool, 24> toggled{};
    Bank factory_settings;
    Bank stored_settings;
    Bank current_settings;
};
