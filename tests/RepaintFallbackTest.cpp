#include "chrome/RepaintFallback.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

using namespace ui_test;

namespace
{
// A window of its own that counts how often it is painted.
struct CountingWindow : juce::Component
{
    CountingWindow()
    {
        setSize(120, 80);
        setOpaque(true);
        addToDesktop(juce::ComponentPeer::windowIsTemporary);
        setVisible(true);
    }
    ~CountingWindow() override { removeFromDesktop(); }
    void paint(juce::Graphics& g) override
    {
        ++paints;
        g.fillAll(juce::Colours::black);
    }
    int paints = 0;
};

// The fallback on a clock the test moves, past a window that has shown its
// first frame.
struct RepaintFallbackTest : testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(pump_until([this] { return window->paints > 0; }));
    }

    juce::uint32 now = 1000;
    std::unique_ptr<CountingWindow> window = std::make_unique<CountingWindow>();
    std::unique_ptr<RepaintFallback> fallback = std::make_unique<RepaintFallback>([this] { return now; });
};
} // namespace

// A round paints every window that has had no vertical blank for long enough, and
// none before. (The message loop does not run between the rounds, so no real
// blank is counted.)
TEST_F(RepaintFallbackTest, PaintsTheWindowsWithoutRecentVerticalBlanks)
{
    EXPECT_EQ(fallback->tick(), 0); // every window is watched from now on
    window->repaint();
    now += RepaintFallback::SILENCE_MS - 1;
    EXPECT_EQ(fallback->tick(), 0);
    now += 1;
    EXPECT_EQ(fallback->tick(), juce::ComponentPeer::getNumPeers());
}

// With the fallback running as the program runs it, a repaint reaches the screen,
// whether the display sends blanks (Linux) or none (Windows under Wine).
TEST_F(RepaintFallbackTest, ARepaintIsPaintedWithOrWithoutVerticalBlanks)
{
    fallback = std::make_unique<RepaintFallback>();
    for (int round = 0; round < 3; ++round)
    {
        const int painted = window->paints;
        window->repaint();
        ASSERT_TRUE(pump_until([&] { return window->paints > painted; }, 20000)) << round;
    }
}

// Closing a window between rounds, or the fallback going before the windows do,
// leaves nothing dangling (the sanitizers watch the blanks that follow).
TEST_F(RepaintFallbackTest, OutlivesAndIsOutlivedByTheWindowsItWatches)
{
    fallback->tick();
    now += RepaintFallback::SILENCE_MS;
    const int with_window = fallback->tick();
    window.reset();
    EXPECT_EQ(fallback->tick(), with_window - 1);

    window = std::make_unique<CountingWindow>();
    ASSERT_TRUE(pump_until([this] { return window->paints > 0; }));
    fallback->tick();
    fallback.reset();
    window->repaint();
    pump(300); // where the display sends blanks, they reach the window's listeners
}
