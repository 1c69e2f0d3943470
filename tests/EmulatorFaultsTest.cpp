// The emulator's slow and lossy device faults, seen through the real link on
// virtual ports, and the standalone emulator's options that set them.

#include "EmulatorOptions.h"
#include "LinkFixture.h"

#include <set>

namespace
{
using Kind = ControllerEmulator::Kind;

// The indexes, 0 to 82 in the order of a query pass, of the settings reported.
std::set<int> reported_settings(const Recorder& recorder)
{
    std::set<int> seen;
    for (const auto& [index, settings] : recorder.analogs)
        seen.insert(index);
    for (const auto& [index, settings] : recorder.digitals)
        seen.insert(35 + index);
    for (const auto& [index, settings] : recorder.leds)
        seen.insert(59 + index);
    return seen;
}

// The settings that a query pass with the given drops loses, once every reply
// that was not lost is in.
class DroppingTest : public LinkTest
{
protected:
    std::set<int> lost_in_one_pass()
    {
        listener.clear();
        midi->query_all();
        // The ping is answered after every reply to the queries sent before it.
        EXPECT_TRUE(ping_round_trip());
        std::set<int> lost;
        const auto seen = reported_settings(listener);
        for (int i = 0; i < 83; ++i)
            if (seen.count(i) == 0)
                lost.insert(i);
        return lost;
    }
};
} // namespace

TEST_F(DroppingTest, TheNthSettingsReplyIsLostOnce)
{
    ASSERT_TRUE(connect());
    controller.drop_reply(3);
    EXPECT_EQ(lost_in_one_pass(), std::set<int>{2});
    EXPECT_EQ(lost_in_one_pass(), std::set<int>{});
}

TEST_F(DroppingTest, ASeededShareIsLostTheSameWayEachRun)
{
    ASSERT_TRUE(connect());
    controller.drop_share(0.2, 7);
    const auto first = lost_in_one_pass();
    // About a fifth of 83; a seeded draw that lost none or most would be no draw.
    EXPECT_GE(first.size(), 5u);
    EXPECT_LE(first.size(), 35u);

    controller.drop_share(0.2, 7);
    EXPECT_EQ(lost_in_one_pass(), first);
    controller.drop_share(0.2, 8);
    EXPECT_NE(lost_in_one_pass(), first);
    controller.drop_share(0.0, 7);
    EXPECT_EQ(lost_in_one_pass(), std::set<int>{});
}

TEST_F(LinkTest, SlowRepliesComeNoSoonerThanTheDelayAndInOrder)
{
    ASSERT_TRUE(connect());
    controller.set_reply_delay(80.0);
    const auto sent = juce::Time::getMillisecondCounterHiRes();
    midi->query_all();
    ASSERT_TRUE(wait_until([&] { return !listener.log.empty(); }));
    EXPECT_GE(juce::Time::getMillisecondCounterHiRes() - sent, 80.0);
    ASSERT_TRUE(wait_until([&] { return listener.settings_reports() == 83; }));
    EXPECT_EQ(listener.log.front(), "analog 0");
    EXPECT_EQ(listener.log[35], "digital 0");
    EXPECT_EQ(listener.log.back(), "led 23");

    // Streamed: each reply no sooner than the spacing after the one before.
    listener.clear();
    controller.set_reply_spacing(5.0);
    const auto streamed = juce::Time::getMillisecondCounterHiRes();
    midi->query_all();
    ASSERT_TRUE(wait_until([&] { return listener.settings_reports() == 83; }));
    EXPECT_GE(juce::Time::getMillisecondCounterHiRes() - streamed, 80.0 + 82 * 5.0);
    EXPECT_EQ(listener.log.front(), "analog 0");
    EXPECT_EQ(listener.log.back(), "led 23");

    // Back to answering at once.
    controller.set_reply_spacing(0.0);
    controller.set_reply_delay(0.0);
    EXPECT_TRUE(ping_round_trip());
}

TEST_F(LinkTest, ARefusedSettingKeepsItsOldValueWhileOthersTake)
{
    ASSERT_TRUE(connect());
    const MIDIAnalog wanted{true, 5, true, 70, 10, 100, false};
    const MIDILED led{true, 3, true, false, 9};
    controller.refuse(Kind::ANALOG, 4);
    controller.refuse(Kind::LED, 23);
    const auto old_analog = controller.current(Kind::ANALOG, 4);
    const auto old_led = controller.current(Kind::LED, 23);

    for (int index : {3, 4})
        midi->set_analog(index, wanted);
    midi->set_led(23, led);
    midi->query_analog(3);
    midi->query_analog(4);
    midi->query_led(23);
    ASSERT_TRUE(wait_until([&] { return listener.settings_reports() == 3; }));
    EXPECT_EQ(listener.analogs[0].second, wanted);
    EXPECT_NE(listener.analogs[1].second, wanted);
    EXPECT_EQ(controller.current(Kind::ANALOG, 4), old_analog);
    EXPECT_EQ(controller.current(Kind::LED, 23), old_led);

    controller.accept_all();
    midi->set_analog(4, wanted);
    EXPECT_FALSE(controller.current(Kind::ANALOG, 4) == old_analog);
}

TEST_F(LinkTest, SysExCloserThanTheGapIsLost)
{
    ASSERT_TRUE(connect());
    const MIDIAnalog wanted{true, 5, true, 70, 10, 100, false};
    // A second: far more than a machine takes between two messages sent one after
    // the other, so that the two after the first are always too close.
    constexpr double GAP = 1000.0;
    controller.set_sysex_gap(GAP);
    const auto gap_passed = [&]
    { return juce::Time::getMillisecondCounterHiRes() - controller.received_times().back() > GAP; };
    ASSERT_TRUE(wait_until(gap_passed));

    controller.clear_received();
    midi->set_analog(0, wanted);
    midi->set_analog(1, wanted);
    midi->query_analog(0);
    EXPECT_EQ(controller.received().size(), 3u);
    EXPECT_EQ(controller.lost(), 2);
    EXPECT_EQ(controller.current(Kind::ANALOG, 0).number, 70);
    EXPECT_NE(controller.current(Kind::ANALOG, 1).number, 70);

    // Once the gap has passed since the last message taken, the next is taken.
    const auto taken = controller.received_times().front();
    ASSERT_TRUE(wait_until([&] { return juce::Time::getMillisecondCounterHiRes() - taken > GAP; }));
    midi->set_analog(1, wanted);
    EXPECT_EQ(controller.current(Kind::ANALOG, 1).number, 70);
    EXPECT_EQ(controller.lost(), 2);
}

TEST(EmulatorOptions, ReadsEveryOptionAndSetsItsFault)
{
    const auto options = EmulatorOptions::parse(
        juce::StringArray{"--drop-reply", "2", "--drop-share", "12.5", "--seed", "42", "--reply-delay", "15",
                          "--refuse", "analog:34", "--refuse", "button:0", "--refuse", "LED:23",
                          "--sysex-gap", "4", "--ignore-commits", "2"});
    ASSERT_EQ(options.error, "");
    EXPECT_FALSE(options.help);
    EXPECT_EQ(options.drop_reply, 2);
    EXPECT_DOUBLE_EQ(options.drop_share, 0.125);
    EXPECT_EQ(options.seed, 42);
    EXPECT_DOUBLE_EQ(options.reply_delay, 15.0);
    EXPECT_EQ(options.refused,
              (std::vector<std::pair<Kind, int>>{{Kind::ANALOG, 34}, {Kind::DIGITAL, 0}, {Kind::LED, 23}}));
    EXPECT_DOUBLE_EQ(options.sysex_gap, 4.0);
    EXPECT_EQ(options.ignored_commits, 2);
    EXPECT_EQ(EmulatorOptions::parse(juce::StringArray{"--ignore-commits", "all"}).ignored_commits, -1);

    // Applied: the refused button keeps its settings.
    std::vector<juce::MidiMessage> replies;
    ControllerEmulator emulator([&](const juce::MidiMessage& m) { replies.push_back(m); });
    options.apply(emulator);
    const auto old = emulator.current(Kind::DIGITAL, 0);
    emulator.receive(juce::MidiMessage::createSysExMessage(
        std::vector<juce::uint8>{0x00, 0x21, 0x13, 0x01, 0x05, 0x00, 0x02, 0x01, 0x10, 0x7F, 0x00}.data(),
        11));
    EXPECT_EQ(emulator.current(Kind::DIGITAL, 0), old);

    EXPECT_TRUE(EmulatorOptions::parse(juce::StringArray{"--help"}).help);
    EXPECT_EQ(EmulatorOptions::parse(juce::StringArray{}).error, "");
}

TEST(EmulatorOptions, RefusesWhatItCannotRead)
{
    const std::vector<std::pair<juce::StringArray, const char*>> cases{
        {{"--drop-reply"}, "--drop-reply needs a value"},
        {{"--drop-reply", "0"}, "\"0\" is not a value for --drop-reply"},
        {{"--drop-reply", "1.5"}, "\"1.5\" is not a value for --drop-reply"},
        {{"--drop-share", "101"}, "\"101\" is not a value for --drop-share"},
        {{"--drop-share", "-3"}, "\"-3\" is not a value for --drop-share"},
        {{"--reply-delay", "fast"}, "\"fast\" is not a value for --reply-delay"},
        {{"--sysex-gap", ""}, "\"\" is not a value for --sysex-gap"},
        {{"--ignore-commits", "some"}, "\"some\" is not a value for --ignore-commits"},
        {{"--ignore-commits", "1.5"}, "\"1.5\" is not a value for --ignore-commits"},
        {{"--refuse", "knob:3"}, "\"knob:3\" is not a value for --refuse"},
        {{"--refuse", "analog:35"}, "\"analog:35\" is not a value for --refuse"},
        {{"--refuse", "button:24"}, "\"button:24\" is not a value for --refuse"},
        {{"--refuse", "led"}, "\"led\" is not a value for --refuse"},
        {{"--loud", "1"}, "unknown option --loud"},
        {{"slow"}, "unknown argument \"slow\""},
    };
    for (const auto& [arguments, error] : cases)
        EXPECT_EQ(EmulatorOptions::parse(arguments).error, error) << arguments.joinIntoString(" ");
}

TEST_F(LinkTest, IgnoredCommitsLeaveTheMemoryAsItWas)
{
    ASSERT_TRUE(connect());
    const int factory = controller.factory(Kind::ANALOG, 0).number;
    // Each row sets the switch (unless KEEP), gives the knob a number and commits.
    constexpr int KEEP = -2;
    struct Step
    {
        int ignore;
        int number;
        int stored; // the knob's number in the memory afterwards
    };
    const Step steps[] = {{1, 70, factory}, {KEEP, 71, 71}, {-1, 72, 71}, {KEEP, 73, 71}, {0, 74, 74}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.number);
        if (step.ignore != KEEP)
            controller.ignore_commits(step.ignore);
        midi->set_analog(0, {true, 5, true, step.number, 10, 100, false});
        midi->save_all();
        EXPECT_EQ(controller.current(Kind::ANALOG, 0).number, step.number);
        EXPECT_EQ(controller.stored(Kind::ANALOG, 0).number, step.stored);
    }
}
