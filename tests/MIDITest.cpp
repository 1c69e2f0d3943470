#include "LinkFixture.h"

#include "device/MIDIInputGate.h"
#include "device/SysEx.h"

#include <atomic>
#include <thread>

using Fault = ControllerEmulator::Fault;
using Settings = ControllerEmulator::Settings;
using Log = std::vector<std::string>;

namespace
{
// The smallest message of the protocol: F0, four header bytes shared by the other expected
// messages, the command byte 00, and F7. Commands with arguments put them between the command and
// F7.
const std::vector<int> HANDSHAKE{0xF0, 0x00, 0x21, 0x13, 0x01, 0x00, 0xF7};

// Builds a message from plain numbers, so that broken ones can be written down as well. Values
// must lie in 0 to 255, because the cast keeps only the low eight bits.
juce::MidiMessage raw(std::initializer_list<int> values)
{
    std::vector<juce::uint8> data;
    for (int v : values)
        data.push_back(static_cast<juce::uint8>(v));
    return juce::MidiMessage(data.data(), static_cast<int>(data.size()));
}
} // namespace

TEST_F(LinkTest, HandshakeThenIdentityReplyConnects)
{
    EXPECT_EQ(midi->current_input(), -1);
    EXPECT_EQ(midi->current_output(), -1);
    controller.set_firmware("2.0.1");
    // Holds the identity reply back until release_held, so that the connecting state lasts long
    // enough to be checked. With a prompt reply the link could be connected before the first
    // report was seen.
    controller.set_fault(Fault::LATE);

    ASSERT_TRUE(midi->connect(0, 0));
    EXPECT_EQ(midi->state(), CONNECTING);
    // An ASSERT, because the next line indexes the first message and must not run on an empty
    // list.
    ASSERT_EQ(controller.received().size(), 1u);
    EXPECT_EQ(bytes(controller.received()[0]), HANDSHAKE);
    EXPECT_EQ(midi->current_input(), 0);
    EXPECT_EQ(midi->current_output(), 0);
    ASSERT_TRUE(wait_until([&] { return listener.states == std::vector<MIDIState>{CONNECTING}; }));
    EXPECT_EQ(midi->version(), "");

    controller.release_held();
    ASSERT_TRUE(wait_until([&] { return listener.states.size() == 2; }));
    EXPECT_EQ(listener.states[1], CONNECTED);
    EXPECT_EQ(midi->state(), CONNECTED);
    EXPECT_EQ(midi->version(), "2.0.1");

    midi->disconnect();
    EXPECT_EQ(midi->state(), DISCONNECTED);
    EXPECT_EQ(midi->current_input(), -1);
    ASSERT_TRUE(wait_until([&] { return listener.states.size() == 3; }));
    EXPECT_EQ(listener.states[2], DISCONNECTED);
    // The version outlives the connection: disconnecting changes the state and the port indices
    // but does not clear it.
    EXPECT_EQ(midi->version(), "2.0.1");
}

TEST_F(LinkTest, SilentControllerLeavesTheLinkConnecting)
{
    controller.set_fault(Fault::SILENT);
    ASSERT_TRUE(midi->connect(0, 0));
    settle();
    EXPECT_EQ(midi->state(), CONNECTING);
    // In the log, states are numbers: 0 is disconnected, 1 connecting, 2 connected. Without a
    // reply no second state may follow.
    EXPECT_EQ(listener.log, Log{"state 1"});
}

TEST_F(LinkTest, ConnectRejectsAnIndexNotInTheList)
{
    // One port is listed each way, so 0 is the only good index and 1 is just past the end. The
    // mixed pairs matter most: one good side must not be left open when the other is refused.
    const std::vector<std::pair<int, int>> cases{{-1, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, -1}};
    for (const auto& [in, out] : cases)
    {
        SCOPED_TRACE(std::to_string(in) + ", " + std::to_string(out));
        EXPECT_FALSE(midi->connect(in, out));
        EXPECT_EQ(midi->state(), DISCONNECTED);
        EXPECT_EQ(midi->current_input(), -1);
        EXPECT_EQ(midi->current_output(), -1);
    }
    // An absence can only be checked after the message loop has had time to deliver a stray
    // report.
    settle();
    EXPECT_TRUE(controller.received().empty());
    EXPECT_TRUE(listener.log.empty());
}

TEST_F(LinkTest, ConnectWhileConnectedClosesTheOldPortsFirst)
{
    ASSERT_TRUE(connect());
    // A second controller, listed second; the first one's ports close.
    VirtualController second(*ports, "ZELTA 2");
    listener.clear();
    ASSERT_TRUE(midi->connect(1, 1));
    EXPECT_EQ(bytes(second.received().at(0)), HANDSHAKE);
    // Every state passed through is reported, in order, however late the drain.
    ASSERT_TRUE(wait_until([&] { return listener.states.size() == 3; }));
    EXPECT_EQ(listener.states, (std::vector<MIDIState>{DISCONNECTED, CONNECTING, CONNECTED}));
    settle();
    listener.clear();
    controller.send(juce::MidiMessage::controllerEvent(1, 2, 3));
    second.send(juce::MidiMessage::controllerEvent(4, 5, 6));
    ASSERT_TRUE(wait_until([&] { return !listener.log.empty(); }));
    settle();
    EXPECT_EQ(listener.log, Log{"cc 4 5 6"});

    // A pair that cannot be opened leaves nothing open, and the listener hears it.
    EXPECT_FALSE(midi->connect(5, 0));
    EXPECT_EQ(midi->state(), DISCONNECTED);
    ASSERT_TRUE(reported(DISCONNECTED));
    EXPECT_EQ(midi->current_input(), -1);
}

TEST_F(LinkTest, EncodesEveryMessageByteForByte)
{
    // In order: enabled, channel, controller (true) or note (false), number, minimum, maximum,
    // inverted. A button has its toggle flag in fourth place, then number, on value and off value.
    MIDIAnalog knob{true, 10, true, 74, 0, 127, false};
    MIDIAnalog inverted = knob;
    inverted.invert = true;
    const MIDIDigital button{true, 1, false, true, 36, 127, 0};
    // Disabled records send nothing but their index, whatever else they hold.
    const MIDILED led{false, 16, true, true, 99};
    const MIDIAnalog disabled{false, 3, true, 5, 6, 7, true};

    // After the command come the index, the channel less one, the mode byte and the values. For
    // the knob, channel 10 becomes 09, the mode is 02 for a controller, and number 74 becomes 4A.
    // Inverting adds 10 to the mode, giving 12. The button's 11 is 01 for a note plus 10 for its
    // toggle flag. Analog messages end in a fixed 0A 1F 1F, even for a disabled record.
    const struct
    {
        const char* name;
        std::function<void()> send;
        std::vector<int> expected;
    } cases[] = {
        {"analog 3",
         [&] { midi->set_analog(3, knob); },
         {0xF0, 0x00, 0x21, 0x13, 0x01, 0x07, 0x03, 0x09, 0x02, 0x4A, 0x00, 0x7F, 0x00, 0x0A, 0x1F, 0x1F,
          0xF7}},
        {"analog 3 inverted",
         [&] { midi->set_analog(3, inverted); },
         {0xF0, 0x00, 0x21, 0x13, 0x01, 0x07, 0x03, 0x09, 0x12, 0x4A, 0x00, 0x7F, 0x00, 0x0A, 0x1F, 0x1F,
          0xF7}},
        {"button 5",
         [&] { midi->set_digital(5, button); },
         {0xF0, 0x00, 0x21, 0x13, 0x01, 0x05, 0x05, 0x00, 0x11, 0x24, 0x7F, 0x00, 0xF7}},
        {"LED 23 disabled",
         [&] { midi->set_led(23, led); },
         {0xF0, 0x00, 0x21, 0x13, 0x01, 0x09, 0x17, 0x00, 0x00, 0x00, 0xF7}},
        {"analog 0 disabled",
         [&] { midi->set_analog(0, disabled); },
         {0xF0, 0x00, 0x21, 0x13, 0x01, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x1F, 0x1F,
          0xF7}},
        {"factory", [&] { midi->set_factory(); }, {0xF0, 0x00, 0x21, 0x13, 0x01, 0x01, 0xF7}},
        {"commit", [&] { midi->save_all(); }, {0xF0, 0x00, 0x21, 0x13, 0x01, 0x02, 0xF7}},
        {"reload", [&] { midi->load_all(); }, {0xF0, 0x00, 0x21, 0x13, 0x01, 0x03, 0xF7}},
        {"ping", [&] { midi->ping(); }, {0xF0, 0x00, 0x21, 0x13, 0x01, 0x15, 0xF7}},
    };

    ASSERT_TRUE(connect());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Drops the handshake, or the previous case's message, so that the count of one below
        // speaks for this case alone.
        controller.clear_received();
        c.send();
        // There is no wait here: the check relies on the controller having recorded the message by
        // the time the call returns.
        ASSERT_EQ(controller.received().size(), 1u);
        EXPECT_EQ(bytes(controller.received()[0]), c.expected);
    }
}

TEST_F(LinkTest, QueryPassAsksForEveryControlInOrderAndHearsEveryAnswer)
{
    ASSERT_TRUE(connect());
    controller.clear_received();
    midi->query_all();

    const auto& sent = controller.received();
    ASSERT_EQ(sent.size(), 83u);
    // Command and number of controls for analog controls, buttons and LEDs, in the order they are
    // asked: 35 + 24 + 24 = 83. Each query command is one above the command that sets the same
    // kind of control.
    const std::pair<int, int> passes[] = {{0x08, 35}, {0x06, 24}, {0x0A, 24}};
    // Runs on across the passes while i restarts at 0, so button 0 is message 35 and LED 0 is
    // message 59.
    size_t n = 0;
    for (const auto& [command, count] : passes)
        for (int i = 0; i < count; ++i, ++n)
            EXPECT_EQ(bytes(sent[n]), (std::vector<int>{0xF0, 0x00, 0x21, 0x13, 0x01, command, i, 0xF7}));

    ASSERT_TRUE(wait_until([&] { return listener.settings_reports() == 83; }));
    for (size_t i = 0; i < 35; ++i)
        EXPECT_EQ(listener.log[i], "analog " + std::to_string(i));
    // The answers are logged in the order of the questions, hence the offsets 35 and 59 (35 + 24).
    for (size_t i = 0; i < 24; ++i)
    {
        EXPECT_EQ(listener.log[i + 35], "digital " + std::to_string(i));
        EXPECT_EQ(listener.log[i + 59], "led " + std::to_string(i));
    }
    // The emulator's factory settings of button 2: note 38 on channel 1, on 127, off 0.
    EXPECT_EQ(listener.digitals[2].second, (MIDIDigital{true, 1, false, false, 38, 127, 0}));
}

TEST_F(LinkTest, DecodesEveryReplyKindAndModeByte)
{
    // Stored bytes are channel less one, mode, number, minimum, maximum. The low half of the mode
    // picks the kind: 0 disabled, 1 note, 2 or 3 controller. The high half inverts only when it is
    // exactly 1: 12 is inverted, while 32 and 51 are not. With a low half of 0 the result is a
    // default record, whatever the other bytes hold.
    const struct
    {
        int index;
        Settings stored;
        MIDIAnalog expected;
    } analogs[] = {
        {3, {0x09, 0x02, 0x4A, 0x00, 0x7F}, {true, 10, true, 74, 0, 127, false}},
        {4, {0x0F, 0x12, 0x00, 0x7F, 0x00}, {true, 16, true, 0, 127, 0, true}},
        {5, {0x00, 0x32, 0x01, 0x02, 0x03}, {true, 1, true, 1, 2, 3, false}},
        {6, {0x00, 0x03, 0x01, 0x02, 0x03}, {true, 1, true, 1, 2, 3, false}},
        {7, {0x00, 0x01, 0x01, 0x02, 0x03}, {true, 1, false, 1, 2, 3, false}},
        {8, {0x00, 0x51, 0x01, 0x02, 0x03}, {true, 1, false, 1, 2, 3, false}},
        {9, {0x05, 0x00, 0x33, 0x10, 0x20}, MIDIAnalog{}},
        {10, {0x05, 0x10, 0x33, 0x10, 0x20}, MIDIAnalog{}},
    };
    // Unlike the inversion of an analog control, a button's toggle flag is also set by a high half
    // of 3, as in 31.
    const struct
    {
        int index;
        Settings stored;
        MIDIDigital expected;
    } digitals[] = {
        {5, {0x00, 0x31, 0x24, 0x7F, 0x00}, {true, 1, false, true, 36, 127, 0}},
        {6, {0x0B, 0x02, 0x40, 0x01, 0x7E}, {true, 12, true, false, 64, 1, 126}},
        {7, {0x0B, 0x00, 0x40, 0x01, 0x7E}, MIDIDigital{}},
    };
    // An LED uses only the first three bytes; the two zeros fill up the five that Settings holds
    // for each kind. High halves of 1 and 7 both set the flag, but 10 is still disabled because
    // its low half is 0.
    const struct
    {
        int index;
        Settings stored;
        MIDILED expected;
    } leds[] = {
        {23, {0x00, 0x11, 0x24, 0, 0}, {true, 1, false, true, 36}},
        {0, {0x0F, 0x72, 0x7F, 0, 0}, {true, 16, true, true, 127}},
        {1, {0x0F, 0x10, 0x7F, 0, 0}, MIDILED{}},
    };
    for (const auto& c : analogs)
        controller.set_current(ControllerEmulator::ANALOG, c.index, c.stored);
    for (const auto& c : digitals)
        controller.set_current(ControllerEmulator::DIGITAL, c.index, c.stored);
    for (const auto& c : leds)
        controller.set_current(ControllerEmulator::LED, c.index, c.stored);

    ASSERT_TRUE(connect());
    midi->query_all();
    ASSERT_TRUE(wait_until([&] { return listener.settings_reports() == 83; }));

    for (const auto& c : analogs)
    {
        SCOPED_TRACE("analog " + std::to_string(c.index));
        // The pass reports controls in index order without gaps, so a report's position in the
        // list equals the control's index.
        EXPECT_EQ(listener.analogs.at(static_cast<size_t>(c.index)).second, c.expected);
    }
    for (const auto& c : digitals)
    {
        SCOPED_TRACE("button " + std::to_string(c.index));
        EXPECT_EQ(listener.digitals.at(static_cast<size_t>(c.index)).second, c.expected);
    }
    for (const auto& c : leds)
    {
        SCOPED_TRACE("LED " + std::to_string(c.index));
        EXPECT_EQ(listener.leds.at(static_cast<size_t>(c.index)).second, c.expected);
    }
}

TEST_F(LinkTest, MalformedRepliesNeverReachTheListener)
{
    ASSERT_TRUE(connect());
    for (auto fault :
         {Fault::TOO_LONG, Fault::TOO_SHORT, Fault::WRONG_HEADER, Fault::INDEX_RANGE, Fault::CHANNEL_RANGE})
    {
        SCOPED_TRACE(static_cast<int>(fault));
        controller.set_fault(fault);
        midi->query_all();
        // Lifted before the ping, so that the ping's own answer is well formed and can mark the
        // end of the faulty replies.
        controller.set_fault(Fault::NONE);
        ASSERT_TRUE(ping_round_trip());
        EXPECT_EQ(listener.settings_reports(), 0u);
    }

    // Bytes no controller should send: a lone F0, data bytes with the top bit set,
    // cut-off channel messages, messages of other kinds.
    const juce::MidiMessage odd[] = {
        raw({0xF0}),
        raw({0xF0, 0xF7}),
        raw({0xF0, 0x00, 0x21, 0x13, 0x01, 0x07, 0x03, 0x09, 0x82, 0x4A, 0x00, 0x7F, 0x00, 0x0A, 0x1F, 0x1F,
             0xF7}),
        raw({0xF0, 0x00, 0x21, 0x13, 0x01, 0x09, 0x17, 0x00, 0x01, 0xC0, 0xF7}),
        raw({0xB0, 0x80, 0x00}),
        raw({0xC0, 0x05}),
        raw({0xE0, 0x00, 0x40}),
        raw({0xF8}),
    };
    for (const auto& message : odd)
        controller.send(message);
    ASSERT_TRUE(ping_round_trip());
    EXPECT_EQ(listener.log.back(), "ping");
    // Five pings from the fault rounds and one after the odd messages. Comparing the whole log
    // also shows that none of the odd messages left an entry.
    EXPECT_EQ(listener.log, Log(6, "ping"));
}

TEST_F(LinkTest, FaultyControllerRepliesAreTakenAsTheyCome)
{
    ASSERT_TRUE(connect());

    // Every second reply lost: the odd ones arrive.
    controller.set_fault(Fault::DROP);
    midi->query_all();
    // Without this the ping's answer could be the one that is lost, and the wait would fail.
    controller.set_fault(Fault::NONE);
    ASSERT_TRUE(ping_round_trip());
    // Of 83 replies the 1st, 3rd and so on up to the 83rd arrive, which makes 42. That keeps the
    // even analog controls, so the second report is analog 2. Button 0 is the 36th reply and is
    // lost, so the first button heard is 1.
    ASSERT_EQ(listener.settings_reports(), 42u);
    EXPECT_EQ(listener.analogs[1].first, 2);
    EXPECT_EQ(listener.digitals.front().first, 1);

    // Every reply twice.
    listener.clear();
    controller.set_fault(Fault::DUPLICATE);
    midi->query_all();
    // Repeats are not filtered out: 2 x 83 = 166 reports, each pair side by side, with the last at
    // position 165.
    ASSERT_TRUE(wait_until([&] { return listener.settings_reports() == 166; }));
    EXPECT_EQ(listener.log[0], "analog 0");
    EXPECT_EQ(listener.log[1], "analog 0");
    EXPECT_EQ(listener.log[165], "led 23");

    // A disabled mode byte carries enabled false and nothing from the other bytes.
    listener.clear();
    controller.set_fault(Fault::DISABLED_MODE);
    midi->query_all();
    // Waiting for the full count also keeps the loops below from passing on empty lists.
    ASSERT_TRUE(wait_until([&] { return listener.settings_reports() == 83; }));
    for (const auto& [index, settings] : listener.analogs)
        EXPECT_EQ(settings, MIDIAnalog{});
    for (const auto& [index, settings] : listener.digitals)
        EXPECT_EQ(settings, MIDIDigital{});
    for (const auto& [index, settings] : listener.leds)
        EXPECT_EQ(settings, MIDILED{});
}

TEST_F(LinkTest, ChannelMessagesReachTheListener)
{
    ASSERT_TRUE(connect());
    // Analog 1: notes on channel 4, number 60, range 20 to 40, inverted.
    controller.set_current(ControllerEmulator::ANALOG, 1, {0x03, 0x11, 60, 20, 40});
    // Button 1: a toggling controller on channel 16.
    controller.set_current(ControllerEmulator::DIGITAL, 1, {0x0F, 0x12, 7, 100, 5});

    controller.move_analog(0, 127); // factory: CC 16 on channel 1, 0 to 127
    controller.move_analog(0, 0);
    // Position 0 of an inverted 20 to 40 range gives 40, and channel byte 03 is channel 4, hence
    // "on 4 60 40".
    controller.move_analog(1, 0); // inverted: the top of the range
    controller.press_button(0);   // factory: note 36, on 127, off 0
    // A toggling button sends one value per press: 100 on the first and 5 on the second. The
    // factory button above sends its on and its off in a single press.
    controller.press_button(1);
    controller.press_button(1);
    controller.send(juce::MidiMessage::noteOff(2, 50, static_cast<juce::uint8>(64)));
    // The link does not report program changes, so nothing stands between the note off and the
    // ping in the log.
    controller.send(juce::MidiMessage::programChange(1, 3));
    ASSERT_TRUE(ping_round_trip());

    EXPECT_EQ(listener.log, (Log{"cc 1 16 127", "cc 1 16 0", "on 4 60 40", "on 1 36 127", "off 1 36 0",
                                 "cc 16 7 100", "cc 16 7 5", "off 2 50 64", "ping"}));
}

TEST_F(LinkTest, MessageWhileConnectingIsDropped)
{
    controller.set_fault(Fault::LATE);
    ASSERT_TRUE(midi->connect(0, 0));
    controller.send(juce::MidiMessage::controllerEvent(1, 1, 1));
    // Gives the link time to deal with the message while it is still connecting. If the reply were
    // released at once, the message might be handled only after the link was up.
    settle();
    controller.release_held();
    ASSERT_TRUE(reported(CONNECTED));
    controller.send(juce::MidiMessage::controllerEvent(2, 2, 2));
    // Calling back() needs a log that is not empty, which the connected report awaited above
    // ensures.
    ASSERT_TRUE(wait_until([&] { return listener.log.back() == "cc 2 2 2"; }));
    EXPECT_EQ(listener.log, (Log{"state 1", "state 2", "cc 2 2 2"}));
}

TEST_F(LinkTest, IdentityReplyWhileConnectedIsIgnored)
{
    ASSERT_TRUE(connect());
    const auto before = midi->version();
    // createSysExMessage adds F0 and F7 itself, so only the content is listed: the header, the
    // reply's command byte 7D, and the version as text, here 9.9.
    const juce::uint8 identity[] = {0x00, 0x21, 0x13, 0x01, 0x7D, '9', '.', '9'};
    controller.send(juce::MidiMessage::createSysExMessage(identity, sizeof(identity)));
    ASSERT_TRUE(ping_round_trip());
    EXPECT_EQ(midi->version(), before);
    EXPECT_EQ(listener.log, Log{"ping"});
}

TEST_F(LinkTest, TenMessagesBeforeOneDrainArriveInOrderThenOneStateReport)
{
    ASSERT_TRUE(connect());
    Log expected;
    for (int i = 0; i < 10; ++i)
    {
        // The number rises while the value falls, from "cc 1 0 10" to "cc 1 9 1", so a lost or
        // swapped message changes the log.
        controller.send(juce::MidiMessage::controllerEvent(1, i, 10 - i));
        expected.push_back("cc 1 " + std::to_string(i) + " " + std::to_string(10 - i));
    }
    // The message loop does not run until all ten are queued; the disconnect
    // leaves them in the queue.
    ASSERT_TRUE(ports->flush(10000));
    midi->disconnect();
    settle();
    expected.push_back("state 0");
    EXPECT_EQ(listener.log, expected);
}

TEST_F(LinkTest, DisconnectWhenDisconnectedDoesNothing)
{
    midi->disconnect();
    ASSERT_TRUE(connect());
    midi->disconnect();
    settle();
    // Removes the reports of connecting and of the real disconnect, so any entry after this comes
    // from the repeated call.
    listener.clear();
    midi->disconnect();
    settle();
    EXPECT_EQ(midi->state(), DISCONNECTED);
    EXPECT_TRUE(listener.log.empty());
}

TEST_F(LinkTest, CurrentOutputIsMinusOneOnceThePortVanishes)
{
    ASSERT_TRUE(connect());
    ports->remove_output("ZELTA");
    EXPECT_EQ(midi->current_output(), -1);
    // Losing the output changes neither the input nor the state; only the output's index shows it.
    EXPECT_EQ(midi->current_input(), 0);
    EXPECT_EQ(midi->state(), CONNECTED);
    // The index of the vanished port now names nothing.
    EXPECT_FALSE(midi->connect(0, 0));
}

TEST_F(LinkTest, FloodFromTheInputThreadArrivesCompleteAndInOrder)
{
    constexpr int COUNT = 10000;
    ASSERT_TRUE(connect());
    // Number and value together count up to 128 x 128 = 16384 before repeating, so all 10000
    // messages differ. Message 300 is channel 13, number 44, value 2.
    for (int i = 0; i < COUNT; ++i)
        controller.send(juce::MidiMessage::controllerEvent(i % 16 + 1, i % 128, (i / 128) % 128));
    // Waits for at least COUNT so that surplus reports end the wait too; the next line then
    // demands the exact number. The limit is a minute, in milliseconds.
    ASSERT_TRUE(wait_until([&] { return listener.log.size() >= COUNT; }, 60000));
    ASSERT_EQ(listener.log.size(), static_cast<size_t>(COUNT));
    for (int i = 0; i < COUNT; ++i)
        ASSERT_EQ(listener.log[static_cast<size_t>(i)], "cc " + std::to_string(i % 16 + 1) + " " +
                                                            std::to_string(i % 128) + " " +
                                                            std::to_string((i / 128) % 128));
}

TEST_F(LinkTest, NothingReachesTheListenerAfterDestruction)
{
    ASSERT_TRUE(connect());
    controller.send(juce::MidiMessage::controllerEvent(1, 1, 1));
    // Brings the message as far as the link's queue without running the message loop, so the link
    // is destroyed with a report still pending. The settle below then runs the loop, which must
    // not deliver it.
    ASSERT_TRUE(ports->flush(10000));
    midi.reset();
    settle();
    EXPECT_TRUE(listener.log.empty());
}

TEST_F(LinkTest, ControllerCommitsReloadsAndRestoresFactorySettings)
{
    ASSERT_TRUE(connect());
    const MIDIAnalog a{true, 2, false, 10, 20, 30, true};
    const MIDIAnalog b{true, 3, true, 40, 50, 60, false};
    // Record a as the controller keeps it: channel 2 less one is 01, and the mode 11 is 01 for a
    // note plus 10 for inverted.
    const Settings a_bytes{0x01, 0x11, 10, 20, 30};

    midi->set_analog(4, a);
    EXPECT_EQ(controller.current(ControllerEmulator::ANALOG, 4), a_bytes);
    midi->save_all();
    midi->set_analog(4, b);
    // The controller keeps two sets: set_analog changes the current one, and save_all copies it to
    // the stored one. Record b was never saved, so the stored set still holds a, and load_all
    // brings a back.
    EXPECT_EQ(controller.stored(ControllerEmulator::ANALOG, 4), a_bytes);
    midi->load_all();
    midi->query_all();
    ASSERT_TRUE(wait_until([&] { return listener.analogs.size() == 35; }));
    EXPECT_EQ(listener.analogs[4].second, a);

    midi->set_factory();
    EXPECT_EQ(controller.current(ControllerEmulator::ANALOG, 4),
              controller.factory(ControllerEmulator::ANALOG, 4));
    // Restoring the factory settings touches only the current set; the saved one stays until the
    // next save_all.
    EXPECT_EQ(controller.stored(ControllerEmulator::ANALOG, 4), a_bytes);
}

// Whatever ports this machine lists, an index outside the list opens nothing.
TEST(SystemPorts, ConnectRejectsAnIndexNotInTheList)
{
    // Declared before the link, so it is destroyed after it and the link's pointer stays valid
    // throughout.
    Recorder listener;
    MIDI midi(&listener);
    const int inputs = midi.inputs().size();
    const int outputs = midi.outputs().size();
    // With no ports at all the default can only be -1. The bounds hold for any number of ports, as
    // this depends on the machine.
    EXPECT_GE(midi.default_input(), -1);
    EXPECT_LT(midi.default_input(), inputs);
    EXPECT_GE(midi.default_output(), -1);
    EXPECT_LT(midi.default_output(), outputs);

    EXPECT_FALSE(midi.connect(-1, 0));
    EXPECT_FALSE(midi.connect(inputs, 0));
    // Input 0 may well exist here, so the refused output must not leave it open, as the checks on
    // the current indices confirm.
    EXPECT_FALSE(midi.connect(0, outputs));
    EXPECT_EQ(midi.state(), DISCONNECTED);
    EXPECT_EQ(midi.current_input(), -1);
    EXPECT_EQ(midi.current_output(), -1);
}

// Closing the gate waits for a message it is passing on: the callback never runs
// once close has returned, even while the port's own thread keeps delivering.
TEST(MIDIInputGate, NoCallbackRunsOnceCloseHasReturned)
{
    // Its first call blocks inside the gate and records whether close came back meanwhile; later
    // calls are only counted. The flags are atomic because the port thread, the closing thread and
    // the test share them.
    struct Target : juce::MidiInputCallback
    {
        void handleIncomingMidiMessage(juce::MidiInput*, const juce::MidiMessage&) override
        {
            ++calls;
            if (calls == 1)
            {
                // Held inside the first call while another thread closes the gate:
                // close must not return before this call does.
                entered.signal();
                closing.wait(60000);
                // Once the other thread is about to close, this gives a close that does not wait
                // up to 300 ms to return and be caught.
                for (int i = 0; i < 30 && !close_returned; ++i)
                    juce::Thread::sleep(10);
                returned_too_early = close_returned.load();
            }
        }
        std::atomic<int> calls{0};
        std::atomic<bool> close_returned{false};
        std::atomic<bool> returned_too_early{false};
        juce::WaitableEvent entered;
        juce::WaitableEvent closing;
    };
    Target target;
    MIDIInputGate gate(&target);
    const auto message = juce::MidiMessage::controllerEvent(1, 7, 64);

    gate.handleIncomingMidiMessage(nullptr, message);
    EXPECT_EQ(target.calls, 0) << "a closed gate passes nothing on";

    gate.open();
    std::atomic<bool> stop{false};
    std::thread port(
        [&]
        {
            while (!stop)
                gate.handleIncomingMidiMessage(nullptr, message);
        });
    ASSERT_TRUE(target.entered.wait(60000));
    std::thread closer(
        [&]
        {
            // Signalled before close, because close is expected to block until the callback ends,
            // and the callback is waiting for this signal.
            target.closing.signal();
            gate.close();
            target.close_returned = true;
        });
    closer.join();
    // Read after the join, so close has returned and the count must be final. The port thread is
    // still running, so two threads deliver to the closed gate during the loop below.
    const int after_close = target.calls;
    // The port goes on delivering for a while; none of it gets through.
    for (int i = 0; i < 1000; ++i)
        gate.handleIncomingMidiMessage(nullptr, message);
    stop = true;
    port.join();
    EXPECT_FALSE(target.returned_too_early);
    EXPECT_EQ(target.calls, after_close);
}
