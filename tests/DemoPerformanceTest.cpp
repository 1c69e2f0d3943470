#include "DemoPerformance.h"
#include "VirtualClock.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

// The built-in emulator's performance, played on a clock the test moves: every
// move at its time, as the controls' settings call for, and nothing after stop.
namespace
{
struct Played
{
    double at;
    std::vector<juce::uint8> bytes;
};

class Performance : public testing::Test
{
protected:
    Performance()
    {
        // A knob sending notes, inverted: what it sends follows its settings.
        emulator.set_current(ControllerEmulator::ANALOG, 3, {4, 0x11, 60, 0, 127});
        // A toggling button: pushes alone send.
        emulator.set_current(ControllerEmulator::DIGITAL, 1, {0, 0x12, 20, 127, 0});
    }

    void run_until(double ms)
    {
        while (clock.fire_next(VirtualClock::START_MS + ms))
        {
        }
        clock.move_to(VirtualClock::START_MS + ms);
    }

    VirtualClock clock;
    std::vector<Played> played;
    ControllerEmulator emulator{[this](const juce::MidiMessage& m)
                                {
                                    played.push_back({clock.now() - VirtualClock::START_MS,
                                                      {m.getRawData(), m.getRawData() + m.getRawDataSize()}});
                                }};
    DemoPerformance performance{emulator, clock};
};
} // namespace

TEST_F(Performance, TheScriptPlaysKnobsASliderAndButtonsWithinItsLength)
{
    const auto& script = DemoPerformance::script();
    ASSERT_FALSE(script.empty());
    std::set<int> turned;
    std::map<int, int> held;
    double last = 0.0;
    for (const auto& move : script)
    {
        EXPECT_GE(move.at_ms, last) << "out of order";
        last = move.at_ms;
        EXPECT_LT(move.at_ms, DemoPerformance::LENGTH_MS);
        if (move.what == DemoPerformance::Move::TURN)
        {
            EXPECT_TRUE(move.position >= 0 && move.position <= 127);
            turned.insert(move.index);
        }
        else
            held[move.index] += move.what == DemoPerformance::Move::PUSH ? 1 : -1;
    }
    // Two knobs (1 and 6), Slider 1 and the cross fader; five buttons, each let go.
    EXPECT_EQ(turned, (std::set<int>{0, 3, 5, 34}));
    EXPECT_EQ(held.size(), 5u);
    for (const auto& [button, down] : held)
        EXPECT_EQ(down, 0) << "button " << button << " is left down";
}

TEST_F(Performance, EveryMoveIsSentAtItsTimeAsTheControlsSettingsSay)
{
    performance.start();
    EXPECT_TRUE(performance.playing());
    run_until(DemoPerformance::LENGTH_MS + 100.0);
    EXPECT_FALSE(performance.playing()) << "it plays past its length";

    // Knob 1 first, at once: a note on channel 5, its position reversed.
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played[0].at, 0.0);
    EXPECT_EQ(played[0].bytes, (std::vector<juce::uint8>{0x94, 60, 127}));
    // Every message within a tick of its move's time; the toggling button sends
    // once per press, the momentary ones twice.
    const auto& script = DemoPerformance::script();
    size_t sent = 0;
    for (const auto& move : script)
        if (move.what == DemoPerformance::Move::TURN ||
            (move.what == DemoPerformance::Move::PUSH || move.index != 1))
            ++sent;
    EXPECT_EQ(played.size(), sent);
    size_t i = 0;
    for (const auto& move : script)
    {
        if (move.what == DemoPerformance::Move::LET_GO && move.index == 1)
            continue;
        ASSERT_LT(i, played.size());
        EXPECT_GE(played[i].at, move.at_ms);
        EXPECT_LE(played[i].at, move.at_ms + DemoPerformance::TICK_MS);
        ++i;
    }
}

TEST_F(Performance, StopEndsItAtOnceAndStartPlaysFromTheBeginning)
{
    performance.start();
    run_until(3000.0);
    const auto before = played.size();
    ASSERT_GT(before, 0u);
    performance.stop();
    EXPECT_FALSE(performance.playing());
    run_until(20000.0);
    EXPECT_EQ(played.size(), before) << "moves were played after stop";

    played.clear();
    performance.start();
    run_until(20000.0 + 1.0);
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played[0].bytes, (std::vector<juce::uint8>{0x94, 60, 127}));
}
