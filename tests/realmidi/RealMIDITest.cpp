// The MIDI link on the operating system's MIDI (the ALSA sequencer through the
// framework's MidiInput and MidiOutput) against the standalone emulator, checked
// by the ALSA utilities as independent clients. scripts/real-midi.sh runs these
// where a sequencer exists, with the emulator started and its log named in
// ZELTA_EMULATOR_LOG; the sequencer has "Midi Through" and the VirMIDI ports of
// snd-virmidi loaded.
#include "../LinkFixture.h"
#include "../ScratchFolder.h"
#include "ControllerEmulator.h"
#include "SystemTools.h"
#include "device/MIDIDispatch.h"
#include "device/SysEx.h"
#include "model/Model.h"

#include <gtest/gtest.h>

using namespace real_midi;

namespace
{
const juce::String EMULATOR = "ZELTA Emulator";
const juce::String THROUGH = "Midi Through Port-0";
// The sequencer port of the first virtual raw MIDI device, and that device: what
// amidi writes to the device comes out of the port.
const juce::String VIRMIDI = "VirMIDI 0-0";
const std::string VIRMIDI_DEVICE = "hw:0,0";

// The emulator and its programs run about twenty times slower in the virtual
// machine: waits are generous and no test measures time.
constexpr int PATIENCE_MS = 60000;

// The replies an emulator in its factory state gives to the 83 queries, as the
// link's dispatch reports them.
Recorder factory_reports()
{
    Recorder reports;
    ControllerEmulator twin([&reports](const juce::MidiMessage& m) { MIDIDispatch::dispatch(m, reports); });
    for (int i = 0; i < Model::ANALOG_COUNT; ++i)
        twin.receive(SysEx::query(SysEx::ANALOG_QUERY, i));
    for (int i = 0; i < Model::DIGITAL_COUNT; ++i)
        twin.receive(SysEx::query(SysEx::DIGITAL_QUERY, i));
    for (int i = 0; i < Model::LED_COUNT; ++i)
        twin.receive(SysEx::query(SysEx::LED_QUERY, i));
    return reports;
}

juce::MidiMessage identity_reply()
{
    juce::MidiMessage reply;
    ControllerEmulator twin([&reply](const juce::MidiMessage& m) { reply = m; });
    twin.receive(SysEx::command(SysEx::HANDSHAKE));
    return reply;
}

std::vector<juce::uint8> raw(const juce::MidiMessage& m)
{
    return {m.getRawData(), m.getRawData() + m.getRawDataSize()};
}

// The link on the system's ports, with a recorder of its reports.
class RealMIDI : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::getenv("ZELTA_EMULATOR_LOG") != nullptr)
            << "scripts/real-midi.sh starts the emulator and runs these tests";
    }

    bool connect(const juce::String& input, const juce::String& output)
    {
        const int in = midi->inputs().indexOf(input);
        const int out = midi->outputs().indexOf(output);
        if (in < 0 || out < 0 || !midi->connect(in, out))
            return false;
        return reported(CONNECTED);
    }

    bool reported(MIDIState state)
    {
        return wait_until([&] { return !listener.states.empty() && listener.states.back() == state; },
                          PATIENCE_MS);
    }

    // Sends a ping and waits for its reply.
    bool ping_round_trip()
    {
        const int before = listener.pings;
        midi->ping();
        return wait_until([&] { return listener.pings > before; }, PATIENCE_MS);
    }

    bool emulator_received(const juce::String& message)
    {
        return wait_until([&] { return real_midi::emulator_received().contains(message); }, PATIENCE_MS);
    }

    // Feeds raw bytes into the sequencer through the virtual raw MIDI device, as
    // an independent sender.
    bool send_raw(const std::vector<juce::uint8>& bytes)
    {
        const auto file = scratch.getChildFile("amidi.bin");
        file.replaceWithData(bytes.data(), bytes.size());
        return run({"amidi", "-p", VIRMIDI_DEVICE, "-s", file.getFullPathName().toStdString()});
    }

    ScratchFolder scratch_folder{"zelta-real-midi"};
    juce::File scratch = scratch_folder.folder();
    Recorder listener;
    std::unique_ptr<MIDI> midi = std::make_unique<MIDI>(&listener);
};

TEST_F(RealMIDI, EmulatorPortsAreListedBesideTheSystemPorts)
{
    for (const auto& ports : {midi->inputs(), midi->outputs()})
    {
        EXPECT_TRUE(ports.contains(EMULATOR)) << ports.joinIntoString(", ");
        EXPECT_TRUE(ports.contains(THROUGH)) << ports.joinIntoString(", ");
        EXPECT_TRUE(ports.contains(VIRMIDI)) << ports.joinIntoString(", ");
    }
    EXPECT_GE(midi->default_input(), 0);
    EXPECT_GE(midi->default_output(), 0);
}

// One life of the link: handshake, identity, the query pass, an edit, pings,
// disconnecting and connecting again, which reads the edit back.
TEST_F(RealMIDI, LinkConnectsQueriesEditsPingsAndReconnects)
{
    ASSERT_TRUE(connect(EMULATOR, EMULATOR));
    EXPECT_EQ(midi->version(), "1.4.2");
    EXPECT_EQ(midi->current_input(), midi->inputs().indexOf(EMULATOR));
    EXPECT_EQ(midi->current_output(), midi->outputs().indexOf(EMULATOR));
    EXPECT_TRUE(emulator_received("F0 00 21 13 01 00 F7"));

    listener.clear();
    midi->query_all();
    ASSERT_TRUE(wait_until([&] { return listener.settings_reports() == 83; }, PATIENCE_MS))
        << listener.settings_reports() << " settings reports";
    const auto factory = factory_reports();
    EXPECT_EQ(listener.log, factory.log); // every control once, in the order asked
    EXPECT_EQ(listener.analogs, factory.analogs);
    EXPECT_EQ(listener.digitals, factory.digitals);
    EXPECT_EQ(listener.leds, factory.leds);

    // Knob 3: channel 10, control changes, number 74, range 5 to 120, inverted.
    MIDIAnalog edit;
    edit.enabled = true;
    edit.midi_channel = 10;
    edit.cc = true;
    edit.number = 74;
    edit.min_value = 5;
    edit.max_value = 120;
    edit.invert = true;
    midi->set_analog(3, edit);
    EXPECT_TRUE(emulator_received("F0 00 21 13 01 07 03 09 12 4A 05 78 00 0A 1F 1F F7"));

    EXPECT_TRUE(ping_round_trip());
    EXPECT_TRUE(ping_round_trip());

    midi->disconnect();
    EXPECT_TRUE(reported(DISCONNECTED));
    EXPECT_EQ(midi->current_input(), -1);
    EXPECT_EQ(midi->current_output(), -1);

    ASSERT_TRUE(connect(EMULATOR, EMULATOR));
    listener.clear();
    midi->query_all();
    ASSERT_TRUE(wait_until([&] { return listener.settings_reports() == 83; }, PATIENCE_MS));
    EXPECT_EQ(listener.analogs[3], std::make_pair(3, edit));

    // Leaves the emulator as it was for the tests after this one.
    midi->set_factory();
    EXPECT_TRUE(emulator_received("F0 00 21 13 01 01 F7"));
    EXPECT_TRUE(ping_round_trip());
}

// aseqdump listens on the port the link sends to: "Midi Through", which passes
// everything on to the emulator. (A port the framework opens for sending cannot be
// subscribed to by another client, so the dump listens on the port itself.)
TEST_F(RealMIDI, IndependentClientSeesTheExactBytesTheLinkSends)
{
    const auto through = output_address(THROUGH);
    const auto emulator_input = output_address(EMULATOR);
    ASSERT_FALSE(through.empty());
    ASSERT_FALSE(emulator_input.empty());
    ASSERT_TRUE(run({"aconnect", through, emulator_input}));

    {
        BackgroundProgram dump({"stdbuf", "-oL", "aseqdump", "-p", through},
                               scratch.getChildFile("aseqdump.txt"));
        ASSERT_TRUE(dump.running());
        ASSERT_TRUE(wait_until([&] { return dump.output().contains("Waiting for data"); }, PATIENCE_MS))
            << dump.output();

        ASSERT_TRUE(connect(EMULATOR, THROUGH));
        listener.clear();
        midi->query_all();
        ASSERT_TRUE(wait_until([&] { return listener.settings_reports() == 83; }, PATIENCE_MS));
        MIDILED led;
        led.enabled = true;
        led.midi_channel = 16;
        led.cc = true;
        led.ableton = true;
        led.number = 99;
        midi->set_led(23, led);
        ASSERT_TRUE(ping_round_trip());

        juce::StringArray expected{"F0 00 21 13 01 00 F7"};
        for (int i = 0; i < Model::ANALOG_COUNT; ++i)
            expected.add(hex(SysEx::query(SysEx::ANALOG_QUERY, i)));
        for (int i = 0; i < Model::DIGITAL_COUNT; ++i)
            expected.add(hex(SysEx::query(SysEx::DIGITAL_QUERY, i)));
        for (int i = 0; i < Model::LED_COUNT; ++i)
            expected.add(hex(SysEx::query(SysEx::LED_QUERY, i)));
        expected.add("F0 00 21 13 01 09 17 0F 12 63 F7");
        expected.add("F0 00 21 13 01 15 F7");
        // Spot checks of the generated queries against the bytes written out.
        EXPECT_EQ(expected[1], "F0 00 21 13 01 08 00 F7");
        EXPECT_EQ(expected[83], "F0 00 21 13 01 0A 17 F7");

        EXPECT_TRUE(
            wait_until([&] { return dumped_sysex(dump.output()).size() >= expected.size(); }, PATIENCE_MS));
        EXPECT_EQ(dumped_sysex(dump.output()), expected) << dump.output();
    }
    midi->disconnect();
    EXPECT_TRUE(run({"aconnect", "-d", through, emulator_input}));
}

// amidi writes into the first VirMIDI device; the link listens on its sequencer
// port. Everything that is no valid reply or channel message is dropped; what is
// valid arrives complete and in order.
//
// The sequencer holds at most 200 events (a long system-exclusive message takes
// one per 28 bytes) for a client that has not read them yet, drops what comes
// beyond that, and the VirMIDI device then stops forwarding altogether. amidi
// writes at memory speed, far faster than any cable, so the stream goes in groups
// that fit, each closed by a ping reply, and the next group follows once the link
// has reported that reply: a thousand control changes in ten bursts of a hundred.
TEST_F(RealMIDI, LinkSurvivesGarbageAndBurstsFromAnIndependentSender)
{
    const int in = midi->inputs().indexOf(VIRMIDI);
    ASSERT_GE(in, 0);
    ASSERT_TRUE(midi->connect(in, midi->outputs().indexOf(THROUGH)));
    ASSERT_TRUE(send_raw(raw(identity_reply())));
    ASSERT_TRUE(reported(CONNECTED));
    listener.clear();

    std::vector<std::vector<juce::uint8>> groups(1);
    std::vector<std::string> expected;
    const auto add = [&groups](std::initializer_list<int> bytes)
    {
        for (int b : bytes)
            groups.back().push_back((juce::uint8)b);
    };
    const auto close_group = [&]
    {
        add({0xF0, 0x00, 0x21, 0x13, 0x01, 0x14, 0x00, 0xF7});
        expected.push_back("ping");
        groups.emplace_back();
    };

    // Garbled system-exclusive messages, none of them a reply the link takes: a
    // wrong manufacturer, an analog reply one byte short, an analog reply for
    // control 127, a button reply on channel 128, an LED reply for LED 24, a ping
    // reply one byte short, an empty message with stray bytes after it.
    add({0xF0, 0x00, 0x21, 0x14, 0x01, 0x07, 0x03, 0x00, 0x02, 0x10, 0x00, 0x7F, 0x00, 0x0A, 0x1F, 0x1F,
         0xF7});
    add({0xF0, 0x00, 0x21, 0x13, 0x01, 0x07, 0x03, 0x00, 0x02, 0x10, 0x00, 0x7F, 0x00, 0x0A, 0x1F, 0xF7});
    add({0xF0, 0x00, 0x21, 0x13, 0x01, 0x07, 0x7F, 0x00, 0x02, 0x10, 0x00, 0x7F, 0x00, 0x0A, 0x1F, 0x1F,
         0xF7});
    add({0xF0, 0x00, 0x21, 0x13, 0x01, 0x05, 0x02, 0x7F, 0x01, 0x24, 0x7F, 0x00, 0xF7});
    add({0xF0, 0x00, 0x21, 0x13, 0x01, 0x09, 0x18, 0x00, 0x01, 0x24, 0xF7});
    add({0xF0, 0x00, 0x21, 0x13, 0x01, 0x14, 0xF7});
    add({0xF0, 0xF7, 0xF7, 0x12, 0x34});
    // A settings message cut short by a note-on: the note-on counts.
    add({0xF0, 0x00, 0x21, 0x13, 0x01, 0x05, 0x02, 0x90, 0x3C, 0x7F});
    expected.push_back("on 1 60 127");
    close_group();

    // Three kilobytes of one system-exclusive message with the analog header: the
    // sequencer hands it over in pieces of 256 bytes.
    groups.back().insert(groups.back().end(), {0xF0, 0x00, 0x21, 0x13, 0x01, 0x07, 0x03});
    groups.back().insert(groups.back().end(), 3000, 0x11);
    groups.back().push_back(0xF7);
    close_group();

    // Channel messages on every channel; program changes and pitch bends are not reported.
    for (int c = 0; c < 16; ++c)
    {
        const auto ch = std::to_string(c + 1);
        add({0x90 | c, 60, 100});
        expected.push_back("on " + ch + " 60 100");
        add({0x90 | c, 60, 0});
        expected.push_back("off " + ch + " 60 0");
        add({0x80 | c, 61, 64});
        expected.push_back("off " + ch + " 61 64");
        add({0xB0 | c, 7, c});
        expected.push_back("cc " + ch + " 7 " + std::to_string(c));
        add({0xC0 | c, 5});
        add({0xE0 | c, 0, 64});
    }
    close_group();

    // A thousand control changes.
    for (int i = 0; i < 1000; ++i)
    {
        add({0xB0 | (i % 16), i % 120, i % 128});
        expected.push_back("cc " + std::to_string(i % 16 + 1) + " " + std::to_string(i % 120) + " " +
                           std::to_string(i % 128));
        if (i % 100 == 99)
            close_group();
    }
    groups.pop_back();

    for (size_t g = 0; g < groups.size(); ++g)
    {
        ASSERT_TRUE(send_raw(groups[g]));
        ASSERT_TRUE(wait_until([&] { return listener.pings == (int)g + 1; }, PATIENCE_MS))
            << "group " << g << " did not arrive whole";
    }
    EXPECT_EQ(listener.log, expected);
    EXPECT_EQ(midi->state(), CONNECTED);

    // Still up: the next message gets through too.
    ASSERT_TRUE(send_raw({0xB5, 1, 2}));
    EXPECT_TRUE(wait_until([&] { return listener.log.back() == "cc 6 1 2"; }, PATIENCE_MS));
}
} // namespace
