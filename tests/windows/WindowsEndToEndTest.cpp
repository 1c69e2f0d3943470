// The Windows build of the program as a user meets it under Wine: started in
// Wine's virtual desktop, looked at through the X server that desktop is drawn
// on, clicked with real pointer events, and closed as its close button does.
// What it shows is checked against what the Linux build draws of the same
// window in this process.
#include "UiTestSupport.h"
#include "XSession.h"
#include "app/MainWindow.h"
#include "chrome/Palette.h"
#include "device/VirtualMIDIPorts.h"

#include <gtest/gtest.h>

namespace
{
// How long anything may take before the test gives up: generous, since Wine and
// the machine may both be busy.
constexpr int PATIENCE_MS = 120000;
const juce::String TITLE = "ZELTA Editor";

// Runs a Windows program of the build under Wine and waits for it; its output,
// or nothing when it failed (unless keep_failure).
juce::String run_windows_tool(const juce::StringArray& arguments, int* exit_code = nullptr,
                              bool keep_failure = false)
{
    juce::ChildProcess process;
    auto command = arguments;
    command.insert(0, ZELTA_WINDOW_TOOL);
    command.insert(0, "wine");
    if (!process.start(command, juce::ChildProcess::wantStdOut))
        return {};
    const auto output = process.readAllProcessOutput();
    if (!ui_test::pump_until([&] { return !process.isRunning(); }, PATIENCE_MS))
        return {};
    if (exit_code != nullptr)
        *exit_code = (int)process.getExitCode();
    return process.getExitCode() == 0 || keep_failure ? output : juce::String();
}

// The share of pixels of two pictures of one size that differ in any channel
// by more than a little (the caret, the focus, antialiasing).
double share_differing(const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return 1.0;
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt(x, y);
            const auto q = b.getPixelAt(x, y);
            const int d = std::max({std::abs(p.getRed() - q.getRed()), std::abs(p.getGreen() - q.getGreen()),
                                    std::abs(p.getBlue() - q.getBlue())});
            differing += d > 40;
        }
    return (double)differing / (a.getWidth() * a.getHeight());
}

// At most this share of the pixels may differ between the two builds' frames.
constexpr double TOLERANCE = 0.005;

struct WindowsProgram : testing::Test
{
    void TearDown() override
    {
        if (program.isRunning())
            program.kill();
    }

    // The window's client area on the screen, once the program shows it.
    bool find_window()
    {
        return ui_test::pump_until(
            [this]
            {
                auto fields = juce::StringArray::fromTokens(run_windows_tool({"rect", TITLE}), false);
                fields.removeEmptyStrings();
                if (fields.size() != 4)
                    return false;
                area = {fields[0].getIntValue(), fields[1].getIntValue(), fields[2].getIntValue(),
                        fields[3].getIntValue()};
                return true;
            },
            PATIENCE_MS);
    }

    // Takes screenshots of the window until one matches the expected frame; the
    // share of differing pixels of the last.
    double wait_for_frame(const juce::Image& expected, const juce::String& name)
    {
        double share = 1.0;
        juce::Image shot;
        ui_test::pump_until(
            [&]
            {
                shot = x.grab(area);
                share = share_differing(shot, expected);
                return share <= TOLERANCE;
            },
            PATIENCE_MS);
        std::printf("%s: %.3f%% of the pixels differ from the Linux build's\n", name.toRawUTF8(),
                    share * 100);
        if (share > TOLERANCE)
        {
            // Both pictures are kept beside the test binaries for people.
            XSession::keep(shot, "windows-" + name);
            XSession::keep(expected, "linux-" + name);
        }
        return share;
    }

    // Whether the screen shows the colour at a point of the window.
    bool shows_colour(juce::Point<int> at, juce::Colour colour)
    {
        const auto c = x.grab({area.getX() + at.x, area.getY() + at.y, 1, 1}).getPixelAt(0, 0);
        return std::abs(c.getRed() - colour.getRed()) + std::abs(c.getGreen() - colour.getGreen()) +
                   std::abs(c.getBlue() - colour.getBlue()) <
               24;
    }

    // Waits until the screen shows the colour at a point of the window.
    bool wait_for_colour(juce::Point<int> at, juce::Colour colour, int timeout_ms = PATIENCE_MS)
    {
        return ui_test::pump_until([&] { return shows_colour(at, colour); }, timeout_ms);
    }

    XSession x;
    juce::ChildProcess program;
    juce::Rectangle<int> area;
};
} // namespace

TEST_F(WindowsProgram, ShowsTheLinuxFramesRunsTheAboutBoxFromItsMenuAndClosesCleanly)
{
    ASSERT_TRUE(x.open());

    // The Linux build's frames of the same window: at start, and with the about
    // box up.
    MainWindow reference(std::make_shared<VirtualMIDIPorts>());
    const auto first_frame = reference.createComponentSnapshot(reference.getLocalBounds());
    auto* bar = reference.getMenuBarComponent();
    ASSERT_NE(bar, nullptr);
    const auto names = reference.main_component()->getMenuBarNames();
    const int help = names.indexOf("Help");
    ASSERT_GE(help, 0);
    ASSERT_EQ(bar->getNumChildComponents(), names.size());
    const auto help_item = bar->getChildComponent(help)->getBoundsInParent() + bar->getPosition();
    reference.main_component()->about_box().show();
    const auto about_frame = reference.createComponentSnapshot(reference.getLocalBounds());

    ASSERT_TRUE(program.start(juce::StringArray{"wine", ZELTA_WINDOWS_EDITOR}, 0));
    ASSERT_TRUE(find_window()) << "the window did not appear";
    EXPECT_EQ(area.getWidth(), reference.getWidth());
    ASSERT_EQ(area.getHeight(), reference.getHeight());
    EXPECT_LE(wait_for_frame(first_frame, "first-frame"), TOLERANCE);

    // "Help", then its first item, "About ZELTA Editor": each step is seen to take
    // (the menu's title and then the item turn green) before the next.
    const auto help_spot = help_item.getCentre();
    ASSERT_TRUE(x.click(area.getX() + help_spot.x, area.getY() + help_spot.y));
    ASSERT_TRUE(wait_for_colour({help_item.getX() + 3, help_item.getY() + 3}, GREEN_COLOUR))
        << "the Help menu did not open";
    const juce::Point<int> about_spot{help_item.getX() + 24, help_item.getBottom() + 10};
    ASSERT_TRUE(x.move(area.getX() + about_spot.x, area.getY() + about_spot.y));
    const juce::Point<int> about_highlight{about_spot.x - 20, about_spot.y};
    ASSERT_TRUE(wait_for_colour(about_highlight, GREEN_COLOUR))
        << "the menu item did not highlight under the pointer";
    // On a busy machine a click can reach the menu and be lost there: the item
    // stays highlighted and the menu open. It is clicked again until the menu
    // has gone.
    bool menu_gone = false;
    for (int click = 0; click < 4 && !menu_gone; ++click)
    {
        ASSERT_TRUE(x.click(area.getX() + about_spot.x, area.getY() + about_spot.y));
        menu_gone = ui_test::pump_until([&] { return !shows_colour(about_highlight, GREEN_COLOUR); }, 20000);
    }
    ASSERT_TRUE(menu_gone) << "the Help menu stayed open after four clicks on \"About ZELTA Editor\"";
    EXPECT_LE(wait_for_frame(about_frame, "about"), TOLERANCE);

    // Closed as its close button does, the program ends by itself, successfully.
    int closed = -1;
    run_windows_tool({"close", TITLE}, &closed);
    ASSERT_EQ(closed, 0) << "no window to close";
    ASSERT_TRUE(ui_test::pump_until([this] { return !program.isRunning(); }, PATIENCE_MS))
        << "the program did not end";
    EXPECT_EQ(program.getExitCode(), 0u);
}

// What a screen reader on Windows would read, through Wine's UI Automation:
// where it answers, the connect prompt is there by its lists and nothing beneath it;
// where it does not, the tool says which step failed, and the window's own
// element must at least have answered with its name. (Wine 8.0 answers for the
// window and never returns from the walk to its first child; the in-process
// tests read the same handlers.) The program is ended by force afterwards: a
// client left waiting may keep it from closing.
TEST_F(WindowsProgram, UIAutomationReadsTheControlsWhereWineAnswers)
{
    ASSERT_TRUE(x.open());
    ASSERT_TRUE(program.start(juce::StringArray{"wine", ZELTA_WINDOWS_EDITOR}, 0));
    ASSERT_TRUE(find_window()) << "the window did not appear";
    int exit_code = -1;
    const auto tree = juce::StringArray::fromLines(run_windows_tool({"uia", TITLE}, &exit_code, true).trim());
    std::printf("UI Automation under Wine: exit %d, %d lines; last: %s\n", exit_code, tree.size(),
                tree.isEmpty() ? "" : tree[tree.size() - 1].toRawUTF8());
    ASSERT_FALSE(tree.isEmpty());
    EXPECT_EQ(tree[0], TITLE + "||");
    if (exit_code == 0)
    {
        const auto all = tree.joinIntoString("\n");
        // The connect prompt is up and modal: the tree reads it, not the picture.
        EXPECT_TRUE(all.contains("\nMIDI input|")) << all;
        EXPECT_FALSE(all.contains("\nKnob 6|")) << all;
    }
    else
    {
        EXPECT_TRUE(exit_code == 3 || exit_code == 4) << exit_code;
        EXPECT_TRUE(tree[tree.size() - 1].startsWith("UI Automation failed: ")) << tree.joinIntoString("\n");
    }
    program.kill();
}
