#pragma once

#include "VirtualController.h"
#include "device/MIDI.h"
#include "device/VirtualMIDIPorts.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Records every report of the link, in order: a line of text for each call, and
// the records of the settings reports beside it.
struct Recorder : MIDIListener
{
    std::vector<std::string> log;
    std::vector<MIDIState> states;
    std::vector<std::pair<int, MIDIAnalog>> analogs;
    std::vector<std::pair<int, MIDIDigital>> digitals;
    std::vector<std::pair<int, MIDILED>> leds;
    int pings = 0;

    void on_state(MIDIState state) override;
    void on_set_analog(int index, const MIDIAnalog& settings) override;
    void on_set_digital(int index, const MIDIDigital& settings) override;
    void on_set_led(int index, const MIDILED& settings) override;
    void on_cc(int channel, int number, int value) override;
    void on_note_on(int channel, int note, int velocity) override;
    void on_note_off(int channel, int note, int velocity) override;
    void on_ping() override;

    size_t settings_reports() const { return analogs.size() + digitals.size() + leds.size(); }
    void clear();
};

// Runs the message loop until the condition holds; false if it still does not
// after the timeout.
bool wait_until(const std::function<bool()>& condition, int timeout_ms = 10000);

// The link on virtual ports, with the emulated controller listed first as "ZELTA".
class LinkTest : public testing::Test
{
protected:
    // True once the link reported CONNECTED; the recorder starts afresh from there.
    bool connect();
    // True once the link's last report was this state.
    bool reported(MIDIState state);
    // Returns once every message the controller sent so far has reached the link
    // and every change message posted so far has been handled.
    void settle();
    // Sends a ping and waits for its reply: every reply sent before it has then
    // been handled.
    bool ping_round_trip();

    std::shared_ptr<VirtualMIDIPorts> ports = std::make_shared<VirtualMIDIPorts>();
    Recorder listener;
    std::unique_ptr<MIDI> midi = std::make_unique<MIDI>(&listener, ports);
    VirtualController controller{*ports};
};

// The bytes of a message, for comparison.
std::vector<int> bytes(const juce::MidiMessage& message);
