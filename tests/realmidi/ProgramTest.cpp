// The program "ZELTA Editor" on the operating system's MIDI against the
// standalone emulator, driven as a user drives it: real clicks and key presses
// (xdotool), checked on the screen and in the emulator's log. scripts/real-midi.sh
// runs it where an ALSA sequencer exists, on a virtual X server of its own, with
// the folder for logs and screenshots in ZELTA_REAL_MIDI_OUT.
//
// The machine may be busy, and in the virtual machine code runs about twenty
// times slower: every step is seen to take before the next goes, and a step
// that did not take is tried again, or reached another way, from a state seen
// first. An attempt that did not take is a note in the log; a step fails only
// when no attempt took.
#include "../ScratchFolder.h"
#include "SystemTools.h"
#include "Waiting.h"
#include "XSession.h"
#include "chrome/Palette.h"

#include <gtest/gtest.h>

#include <iostream>

using namespace real_midi;

namespace
{
// How long anything may take before a step gives up on it.
constexpr int PATIENCE_MS = 180000;
// How long a key press or a click has to take before the step presses it again
// or goes another way. A late one is harmless: each one is seen to take or not
// by the state it leaves.
constexpr int KEY_PATIENCE_MS = 10000;

const juce::String TITLE = "ZELTA Editor";

// Places in the program's window; the content starts below the menu bar, 24
// pixels down. The prompt's lists and its CONNECT button (above the row of
// EDIT WITHOUT A ZELTA and TRY WITHOUT A ZELTA):
const juce::Point<int> INPUT_LIST{593, 417};
const juce::Point<int> OUTPUT_LIST{593, 440};
const juce::Point<int> CONNECT_BUTTON{604, 475};
// The prompt's empty top, where a click closes a menu left open and does nothing else.
const juce::Point<int> PROMPT_TOP{604, 311};
// Behind the prompt: the machine's DISCONNECT ZELTA button.
const juce::Point<int> DISCONNECT_BUTTON{680, 553};
// Knob 1, and the indicator that turns green when it is selected.
const juce::Point<int> KNOB_1{84, 89};
const juce::Rectangle<int> KNOB_1_INDICATOR{70, 75, 28, 28};
// Where the caption shows over the picture: "Connected!" fills this place; the
// wider box of a pass's progress also covers the spot to its left, where the
// box fills first.
const juce::Rectangle<int> CAPTION{516, 428, 80, 24};
const juce::Rectangle<int> PROGRESS_START{482, 436, 8, 8};
// The prompt veils the window: its margin is light there, not dark (and not
// black, as before the first frame).
const juce::Point<int> PROMPT_MARGIN{2, 40};

// As the emulator logs them: the handshake, the query for the last LED (the
// last of a query pass), and the start of Knob 1's settings (analog control 3).
const juce::String HANDSHAKE = "F0 00 21 13 01 00 F7";
const juce::String LAST_QUERY = "F0 00 21 13 01 0A 17 F7";
const juce::String KNOB_1_SETTINGS = "F0 00 21 13 01 07 03 ";

juce::File results_folder();

// Said in the test's output and kept with the screenshots: ctest shows a passing
// test's output to nobody.
void note(const juce::String& text)
{
    std::cout << "note: " << text << std::endl;
    results_folder().getChildFile("program-notes.txt").appendText(text + "\n");
}

juce::File results_folder()
{
    const char* out = std::getenv("ZELTA_REAL_MIDI_OUT");
    if (out != nullptr)
    {
        const juce::File folder(out);
        folder.createDirectory();
        return folder;
    }
    // Outside the suite's script, a folder of this run's own, kept for the logs.
    static ScratchFolder own{"zelta-real-midi"};
    own.keep();
    return own.folder();
}

class Program : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.open()) << "no X display";
        ASSERT_TRUE(editor.running()) << ZELTA_PROGRAM;
        ASSERT_TRUE(eventually([this] { return !(window = x.window_bounds(TITLE)).isEmpty(); }, PATIENCE_MS))
            << "the program's window did not show:\n"
            << editor.output();
    }

    // Starts the emulator; true once it listens on its ports.
    bool start_emulator()
    {
        emulator = std::make_unique<BackgroundProgram>(std::vector<std::string>{ZELTA_EMULATOR_PROGRAM},
                                                       emulator_log);
        return emulator->running() &&
               eventually([this] { return emulator_log.loadFileAsString().contains("is listening"); },
                          PATIENCE_MS);
    }

    // How many times the emulator received the message, or messages that begin so.
    int received(const juce::String& message) const
    {
        int count = 0;
        for (const auto& m : received_in(emulator_log))
            count += m.startsWith(message) ? 1 : 0;
        return count;
    }

    juce::Image grab(juce::Rectangle<int> area) const { return x.grab(area + window.getPosition()); }

    // The pixels of the area, in window coordinates or on the screen, that are in
    // the palette's green.
    static int green_pixels(const juce::Image& picture)
    {
        int count = 0;
        for (int py = 0; py < picture.getHeight(); ++py)
            for (int px = 0; px < picture.getWidth(); ++px)
                count += picture.getPixelAt(px, py) == GREEN_COLOUR ? 1 : 0;
        return count;
    }
    int green_in(juce::Rectangle<int> area) const { return green_pixels(grab(area)); }

    bool prompt_showing() const
    {
        return grab({PROMPT_MARGIN.x, PROMPT_MARGIN.y, 1, 1}).getPixelAt(0, 0).getRed() > 100;
    }
    bool knob_selected() const { return green_in(KNOB_1_INDICATOR) > 50; }

    // The inside of the list at this place.
    juce::Image box(juce::Point<int> list) const { return grab({list.x - 80, list.y - 6, 160, 12}); }
    // Whether two pictures differ in more than a few pixels.
    static bool differ(const juce::Image& a, const juce::Image& b)
    {
        int count = 0;
        for (int py = 0; py < a.getHeight(); ++py)
            for (int px = 0; px < a.getWidth(); ++px)
                count += a.getPixelAt(px, py) != b.getPixelAt(px, py) ? 1 : 0;
        return count > 8;
    }

    // The whole screen, kept for people to look at.
    void shot(const juce::String& name) const
    {
        XSession::keep(x.grab({0, 0, 1280, 1024}), name, results_folder());
    }

    // Without a window manager the focus goes back to the screen when a menu
    // closes, and a window without it closes its next menu at once: the program
    // gets it before each step, as a window manager would give it.
    void focus() const { x.focus_window(TITLE); }
    bool click(juce::Point<int> point) const
    {
        focus();
        return x.click(window.getX() + point.x, window.getY() + point.y);
    }
    bool key(const juce::String& keys) const
    {
        focus();
        return x.key(keys);
    }

    // The open menu: the one small window on the screen besides the program's.
    juce::Rectangle<int> menu() const
    {
        juce::Rectangle<int> found;
        for (const auto& shown : x.shown_windows())
            if (shown.title != TITLE && shown.bounds.getWidth() < 600 && shown.bounds.getHeight() > 30)
                found = shown.bounds;
        return found;
    }
    bool no_menu() const { return menu().isEmpty(); }

    // Closes a menu left open, as a user does with Escape, or else with a click
    // beside it on the prompt's empty top: keys pressed while a menu is open are
    // sometimes lost on the way to it (without a window manager, which window has
    // the keyboard is not always the one given it), while a click always reaches
    // the window under the pointer. What went wrong, or nothing.
    juce::String close_menu() const
    {
        if (no_menu())
            return {};
        key("Escape");
        if (eventually([this] { return no_menu(); }, KEY_PATIENCE_MS))
            return {};
        note("Escape did not reach the menu; clicking beside it");
        click(PROMPT_TOP);
        return eventually([this] { return no_menu(); }, PATIENCE_MS) ? juce::String() : "a menu stays open";
    }

    // Opens the list at this place and takes its last entry: the pointer rests on
    // the entry until the menu shows it highlighted, then Return takes it (or,
    // when the Return is lost, a click on the entry). Done once the menu is gone.
    juce::String choose_last(juce::Point<int> list, const juce::String& name) const
    {
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            if (const auto why = close_menu(); why.isNotEmpty())
                return why;
            click(list);
            // On a very busy machine the menu may close again at once (it goes
            // when the program seems to lose the focus): the list is clicked again.
            if (!eventually([this] { return !no_menu(); }, KEY_PATIENCE_MS))
            {
                note("no menu showed for the " + name + "; clicking it again");
                continue;
            }
            const auto shown = menu();
            const juce::Point<int> entry{shown.getCentreX(), shown.getBottom() - 8};
            const juce::Rectangle<int> entry_end{shown.getRight() - 12, shown.getBottom() - 8, 1, 1};
            const auto highlighted = [&] { return green_pixels(x.grab(entry_end)) == 1; };
            x.move(entry.x, entry.y);
            if (!eventually(highlighted, PATIENCE_MS))
            {
                shot(name + "-not-highlighted");
                note("the " + name + "'s last entry was never highlighted");
                continue;
            }
            x.key("Return");
            if (!eventually([this] { return no_menu(); }, KEY_PATIENCE_MS) && highlighted())
            {
                note("Return did not reach the " + name + "'s menu; clicking the entry");
                x.click(entry.x, entry.y);
            }
            if (eventually([this] { return no_menu(); }, PATIENCE_MS))
                return {};
        }
        shot(name + "-failed");
        return "the " + name + " did not take its last entry";
    }

    // Picks the emulator in both lists of the prompt (the last entry of each: the
    // newest client of the sequencer) and presses CONNECT. Done once the prompt is
    // gone and the emulator has seen the handshake and a query pass; whether the
    // "Connected!" caption showed meanwhile is kept.
    juce::String connect_by_hand()
    {
        if (!prompt_showing())
            return "the prompt is not showing";
        const int handshakes = received(HANDSHAKE);
        const int queries = received(LAST_QUERY);
        if (const auto why = choose_last(INPUT_LIST, "input list"); why.isNotEmpty())
            return why;
        if (const auto why = choose_last(OUTPUT_LIST, "output list"); why.isNotEmpty())
            return why;
        shot("4-chosen");
        if (differ(box(INPUT_LIST), box(OUTPUT_LIST)))
            return "the two lists show different ports (4-chosen.png)";
        const auto connected = [&]
        { return !prompt_showing() && received(HANDSHAKE) > handshakes && received(LAST_QUERY) > queries; };
        // "Connected!" shows for two seconds on a green caption over the picture,
        // from about when the prompt goes: its spot is watched from the click on,
        // and after the link is up until it shows, unless it showed before.
        const auto caption_shows = [&]
        {
            if (!caption_seen && green_in(CAPTION) > 200 && green_in(PROGRESS_START) == 0)
            {
                caption_seen = true;
                shot("5-connected");
            }
            return caption_seen;
        };
        // A click that reaches the window while a list's menu is still going away
        // is lost: pressed again while nothing has answered it.
        for (int press = 0; press < 3; ++press)
        {
            click(CONNECT_BUTTON);
            if (eventually(
                    [&]
                    {
                        caption_shows();
                        return connected() || received(HANDSHAKE) > handshakes;
                    },
                    KEY_PATIENCE_MS))
                break;
            note("CONNECT did not reach the program; pressing it again");
        }
        if (!eventually(
                [&]
                {
                    caption_shows();
                    return connected();
                },
                PATIENCE_MS))
        {
            shot("5-not-connected");
            return "CONNECT did not connect to the emulator (5-not-connected.png)";
        }
        eventually(caption_shows, PATIENCE_MS);
        return {};
    }

    // Tries a step until an attempt takes, at most that many times; an attempt
    // that did not take says why, as a note.
    static bool retried(const juce::String& step, int attempts, const std::function<juce::String()>& attempt)
    {
        for (int i = 1; i <= attempts; ++i)
        {
            const auto why = attempt();
            if (why.isEmpty())
                return true;
            note(step + ", attempt " + juce::String(i) + " of " + juce::String(attempts) + ": " + why);
        }
        return false;
    }

    XSession x;
    const juce::File emulator_log = results_folder().getChildFile("emulator-gui.log");
    // Stopped after the program.
    std::unique_ptr<BackgroundProgram> emulator;
    // The program starts first, with no controller.
    BackgroundProgram editor{{ZELTA_PROGRAM}, results_folder().getChildFile("editor.log")};
    juce::Rectangle<int> window;
    bool caption_seen = false;
};

TEST_F(Program, FindsTheEmulatorDisconnectsConnectsByHandAndSendsAnEdit)
{
    ASSERT_TRUE(eventually([this] { return prompt_showing(); }, PATIENCE_MS))
        << "the window was never painted";
    shot("1-prompt");

    // Found by itself once the emulator starts.
    ASSERT_TRUE(start_emulator()) << emulator_log.loadFileAsString();
    const bool found = eventually(
        [this] { return !prompt_showing() && received(HANDSHAKE) > 0 && received(LAST_QUERY) > 0; },
        PATIENCE_MS);
    shot("1-found");
    EXPECT_TRUE(found) << "the program did not connect by itself to the emulator (1-found.png)";

    // The user disconnects with ctrl+D, or else with the DISCONNECT ZELTA button:
    // the prompt comes back and stays, and the ports are picked by hand below.
    if (found)
    {
        int attempt = 0;
        const bool disconnected =
            retried("disconnecting", 4,
                    [&]() -> juce::String
                    {
                        if (prompt_showing())
                            return {};
                        const bool by_key = attempt++ % 2 == 0;
                        if (by_key)
                            key("ctrl+d");
                        else
                            click(DISCONNECT_BUTTON);
                        if (eventually([this] { return prompt_showing(); }, KEY_PATIENCE_MS))
                            return {};
                        return by_key ? "ctrl+D did not disconnect" : "DISCONNECT ZELTA did not disconnect";
                    }) ||
            eventually([this] { return prompt_showing(); }, PATIENCE_MS);
        if (!disconnected)
            shot("1-disconnect");
        ASSERT_TRUE(disconnected) << "neither ctrl+D nor DISCONNECT ZELTA disconnected (1-disconnect.png)";
    }
    ASSERT_TRUE(eventually([this] { return prompt_showing(); }, PATIENCE_MS));

    // The emulator chosen by hand in both lists, and CONNECT.
    const auto by_hand = [this] { return connect_by_hand(); };
    ASSERT_TRUE(retried("connecting by hand", 4, by_hand)) << "CONNECT never reached the emulator";
    EXPECT_TRUE(caption_seen) << "no \"Connected!\" caption on the screen";

    // Knob 1 selected: its MIDI channel field has the keyboard focus with its text
    // selected, and a digit typed there reaches the emulator. Each attempt types
    // another channel, so that it changes the field whatever an attempt before it
    // left there. When the machine is so busy that the keep-alive drops the link
    // meanwhile (the prompt comes back), it connects again first.
    int attempt = 0;
    const bool typed = retried(
        "typing a channel for Knob 1", 4,
        [&]() -> juce::String
        {
            const int channel = 7 + attempt++;
            // The ports are still there, so the automatic connection opens them
            // again by itself soon after a drop; only when it does not, the
            // emulator is chosen by hand, each try only while the prompt shows.
            if (prompt_showing())
            {
                note("the keep-alive dropped the link; waiting for the automatic connection");
                const auto again = [this]
                {
                    if (eventually([this] { return !prompt_showing(); }, 3 * KEY_PATIENCE_MS))
                        return juce::String();
                    return connect_by_hand();
                };
                if (!retried("connecting again", 3, again))
                    return "the program could not be connected again";
            }
            click(KNOB_1);
            eventually([this] { return knob_selected() || prompt_showing(); }, PATIENCE_MS);
            if (!knob_selected())
                return "Knob 1 was not selected";
            shot("6-knob1");
            const auto message =
                KNOB_1_SETTINGS + juce::String::toHexString(channel - 1).paddedLeft('0', 2) + " ";
            const int before = received(message);
            key("ctrl+a");
            x.type(juce::String(channel));
            x.key("Return");
            const auto arrived = [&] { return received(message) > before; };
            eventually([&] { return arrived() || prompt_showing(); }, PATIENCE_MS);
            shot("7-channel-typed");
            if (arrived())
                return {};
            return "the emulator received no settings for Knob 1 with channel " + juce::String(channel);
        });
    EXPECT_TRUE(typed) << "a channel typed for Knob 1 never reached the emulator (6-knob1.png, "
                          "7-channel-typed.png)";
}
} // namespace
