// The whole editor in its own process and window, driven only from outside as a
// user drives it: real pointer and key events (xdotool) and screenshots. The host
// answers what the emulator behind its ports received and what the screen shows.
#include "../ScratchFolder.h"
#include "HostProcess.h"
#include "Waiting.h"
#include "XSession.h"

#include "chrome/AboutComponent.h"
#include "chrome/ConfirmComponent.h"
#include "chrome/Palette.h"
#include "layout/ControlList.h"
#include "layout/ControlNavigation.h"
#include "model/Model.h"
#include "views/ControlMark.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
constexpr int CONTENT_WIDTH = 1112;
constexpr int CONTENT_HEIGHT = 626;
// The panel picture sits 6 pixels into the content.
constexpr int PICTURE_X = 6;
constexpr int PICTURE_Y = 6;
// The menu bar lies right above the content; its "Edit" and "Device" titles are here.
constexpr int EDIT_MENU_X = 66;
constexpr int DEVICE_MENU_X = 119;
constexpr int HELP_MENU_X = 172;

// A settings message as the controller expects it, in hex as the host reports it.
juce::String settings_message(int command, int index, std::initializer_list<int> payload)
{
    juce::String hex = "F0002113" + juce::String::toHexString(0x01).paddedLeft('0', 2) +
                       juce::String::toHexString(command).paddedLeft('0', 2) +
                       juce::String::toHexString(index).paddedLeft('0', 2);
    for (int b : payload)
        hex << juce::String::toHexString(b).paddedLeft('0', 2);
    return (hex + "F7").toUpperCase();
}

juce::String analog_message(int index, int channel_byte, int mode, int number, int min, int max)
{
    // Four constant bytes follow the range.
    return settings_message(0x07, index, {channel_byte, mode, number, min, max, 0x00, 0x0A, 0x1F, 0x1F});
}

juce::String digital_message(int index, int channel_byte, int mode, int number, int on, int off)
{
    return settings_message(0x05, index, {channel_byte, mode, number, on, off});
}

juce::String led_message(int index, int channel_byte, int mode, int number)
{
    return settings_message(0x09, index, {channel_byte, mode, number});
}

bool near(juce::Colour a, juce::Colour b, int tolerance = 6)
{
    return std::abs(a.getRed() - b.getRed()) <= tolerance &&
           std::abs(a.getGreen() - b.getGreen()) <= tolerance &&
           std::abs(a.getBlue() - b.getBlue()) <= tolerance;
}

juce::StringArray lines_of(const juce::String& text)
{
    return juce::StringArray::fromLines(text.trim());
}

const Control* control_named(const juce::String& name)
{
    const auto& layout = ControlList::get();
    for (int id = 0; id < 35; ++id)
        if (auto* c = layout.find_analog(id); c != nullptr && c->name() == name)
            return c;
    for (int id = 0; id < 24; ++id)
        if (auto* c = layout.find_digital(id); c != nullptr && c->name() == name)
            return c;
    return nullptr;
}

class EndToEnd : public ::testing::Test
{
protected:
    void SetUp() override { start(); }

    // Starts the host, with these variables in its environment, and waits until
    // its window shows the prompt, painted and focused.
    void start(const juce::StringPairArray& variables = {})
    {
        ASSERT_TRUE(x.open()) << "no X display";
        host = std::make_unique<HostProcess>(ZELTA_E2E_HOST, variables);
        ASSERT_TRUE(host->running()) << "the host did not start";
        // The window is on the screen once its content has a place there.
        const auto reply =
            host->ask_until("origin", [](const juce::String& r) { return r.isNotEmpty() && r != "0 0"; });
        const auto xy = juce::StringArray::fromTokens(reply, " ", "");
        origin = {xy[0].getIntValue(), xy[1].getIntValue()};
        ASSERT_TRUE(host->wait_for("prompt", "1"));
        // Until its first frame is painted the window is black.
        ASSERT_TRUE(eventually(
            [this] {
                return x.grab({origin.x, origin.y, 4, 4}).getPixelAt(2, 2) != juce::Colours::black;
            }))
            << "the window was never painted";
        ASSERT_TRUE(x.focus_window("ZELTA Editor"));
    }

    void TearDown() override
    {
        if (host != nullptr && host->running())
        {
            EXPECT_EQ(host->quit(), 0) << "the host did not end cleanly";
        }
    }

    // Pointer and keys, in the main component's coordinates.
    void click_at(int cx, int cy) { ASSERT_TRUE(x.click(origin.x + cx, origin.y + cy)); }

    void click_control(const juce::String& name)
    {
        const auto* control = control_named(name);
        ASSERT_NE(control, nullptr) << name.toStdString();
        const auto centre = control->image_rectangle().getCentre();
        click_at(PICTURE_X + centre.x, PICTURE_Y + centre.y);
        ASSERT_TRUE(host->wait_for("selected", name));
    }

    juce::Rectangle<int> bounds(const juce::String& key)
    {
        const auto b = juce::StringArray::fromTokens(host->ask("find " + key), " ", "");
        if (b.size() != 4)
            return {};
        return {b[0].getIntValue(), b[1].getIntValue(), b[2].getIntValue(), b[3].getIntValue()};
    }

    // Clicks a widget the screen shows: "scope.key" as the host's texts name it.
    void click_widget(const juce::String& key)
    {
        const auto b = bounds(key);
        if (b.isEmpty())
            screenshot("failed-click");
        ASSERT_FALSE(b.isEmpty()) << "not on the screen: " << key.toStdString() << "; prompt "
                                  << host->ask("prompt") << ", state " << host->ask("state") << ", menu "
                                  << host->ask("menu") << "\n"
                                  << host->ask("texts");
        ASSERT_TRUE(x.click(b.getCentreX(), b.getCentreY()));
    }

    // Clicks a field, selects what it holds and types over it.
    void type_into(const juce::String& key, const juce::String& text)
    {
        click_widget(key);
        ASSERT_TRUE(host->wait_for("focus", key.fromFirstOccurrenceOf(".", false, false)));
        ASSERT_TRUE(x.key("ctrl+a"));
        type_keys(key, text);
    }

    // Types into the focused field (key names it) one key at a time, each once
    // the field has taken the one before and sent what it sends: the field reports
    // its changes later, so keys typed faster than that fold into one report.
    void type_keys(const juce::String& key, const juce::String& keys)
    {
        juce::String typed;
        for (auto c : keys)
        {
            typed << juce::String::charToString(c);
            ASSERT_TRUE(x.type(juce::String::charToString(c)));
            // Now and then a typed key shows only after tens of seconds here
            // (seen up to over a minute under Xvfb): a longer ceiling for it.
            ASSERT_TRUE(eventually([&] { return text(key) == typed; }, 3 * HostProcess::PATIENCE_MS))
                << key << " does not show " << typed;
            // The field's report was posted before the question that saw its text
            // was answered; the answer to one more question comes after it, and so
            // after whatever it sent.
            host->ask("received");
        }
    }

    // Closes whatever menu is open, as a user does with Escape, and returns once
    // no menu holds the input.
    void close_menus()
    {
        if (host->ask("menu").isNotEmpty() || host->ask("modal") != "0")
        {
            ASSERT_TRUE(x.focus_window("ZELTA Editor"));
            ASSERT_TRUE(x.key("Escape"));
        }
        ASSERT_TRUE(host->wait_for("menu", "")) << "a menu stays open";
        ASSERT_TRUE(host->wait_for("modal", "0")) << "something still holds the input";
    }

    // In the open menu, points at an item and presses Return, as a user does; true
    // once the menu is gone. Pointing is checked (the menu highlights the item)
    // before the key goes, and no click ever lands where a menu was.
    bool pick_from_menu(const juce::String& menu, const juce::String& item)
    {
        juce::Rectangle<int> spot;
        for (const auto& line : lines_of(menu))
        {
            auto words = juce::StringArray::fromTokens(line, " ", "");
            if (words.size() >= 5 && words.joinIntoString(" ", 4) == item)
                spot = {words[0].getIntValue(), words[1].getIntValue(), words[2].getIntValue(),
                        words[3].getIntValue()};
        }
        if (spot.isEmpty())
        {
            ADD_FAILURE() << "no \"" << item << "\" in the menu: " << menu;
            return false;
        }
        if (!x.move(spot.getCentreX(), spot.getCentreY()))
            return false;
        const auto pointed = host->ask_until("highlighted", [this, &item](const juce::String& r)
                                             { return r == item || host->ask("menu").isEmpty(); });
        if (pointed != item || !x.key("Return"))
            return false;
        return host->wait_for("menu", "") && host->wait_for("modal", "0");
    }

    // Opens a choice list with a click and picks one of its choices; returns once
    // the list shows it and its menu is gone. A step that did not take (a menu
    // that did not open, or closed before its item was picked) is tried again
    // from a state checked first: no menu open.
    void choose(const juce::String& key, const juce::String& item)
    {
        juce::String menu;
        for (int attempt = 0; attempt < 3 && text(key) != item; ++attempt)
        {
            close_menus();
            // Without a window manager the focus goes back to the screen when a
            // menu closes; a window that has lost it closes its next menu at once.
            ASSERT_TRUE(x.focus_window("ZELTA Editor"));
            click_widget(key);
            menu = host->ask_until("menu", [](const juce::String& r) { return r.isNotEmpty(); });
            if (menu.isNotEmpty() && pick_from_menu(menu, item))
                shows(key, item);
        }
        ASSERT_EQ(text(key), item) << "choices: " << menu;
        close_menus();
    }

    // Clicks a choice box, which steps through its choices, until it shows item;
    // each click is seen to take before the next.
    void step_to(const juce::String& key, const juce::String& item)
    {
        for (int clicks = 0; clicks < 4 && text(key) != item; ++clicks)
        {
            const auto before = text(key);
            click_widget(key);
            ASSERT_TRUE(eventually([&] { return text(key) != before; })) << key << " did not step";
        }
        ASSERT_EQ(text(key), item) << key;
    }

    // Polls a condition until it holds; false when it still fails after the
    // patience of the suite.
    static bool eventually(const std::function<bool()>& condition, int timeout_ms = HostProcess::PATIENCE_MS)
    {
        return ::eventually(condition, timeout_ms);
    }

    std::map<juce::String, juce::String> texts()
    {
        std::map<juce::String, juce::String> shown;
        for (const auto& line : lines_of(host->ask("texts")))
            shown[line.upToFirstOccurrenceOf("=", false, false)] =
                line.fromFirstOccurrenceOf("=", false, false);
        return shown;
    }

    juce::String text(const juce::String& key)
    {
        const auto shown = texts();
        const auto it = shown.find(key);
        return it == shown.end() ? juce::String("<not shown>") : it->second;
    }

    // Waits until a widget shows the text.
    bool shows(const juce::String& key, const juce::String& expected)
    {
        return eventually([&] { return text(key) == expected; });
    }

    // What the emulator received, less the keep-alive pings.
    // What the emulator received since the last clear, without the pings and the
    // queries for one control with which the editor reads its edits back: those
    // come at times of their own.
    juce::StringArray received()
    {
        juce::StringArray messages;
        for (const auto& m : lines_of(host->ask("received")))
        {
            const bool ping = m == "F00021130115F7";
            const bool read_back = m.length() == 16 && m.startsWith("F000211301") && m.endsWith("F7") &&
                                   juce::StringArray{"06", "08", "0A"}.contains(m.substring(10, 12));
            if (!ping && !read_back)
                messages.add(m);
        }
        return messages;
    }

    // Waits until the emulator has received this many messages since the last
    // clear; what it received.
    juce::StringArray received_count(int count)
    {
        eventually([&] { return received().size() >= count; });
        return received();
    }

    // Whether the window showed a caption that begins so since the last "clear":
    // the host keeps every caption, since one shows for under three seconds,
    // which a test on a busy machine could miss between two asks.
    testing::AssertionResult caption_shown(const juce::String& start)
    {
        auto starts = [&start](const juce::String& log)
        {
            for (const auto& line : lines_of(log))
                if (line.startsWith(start))
                    return true;
            return false;
        };
        const auto log = host->ask_until("captions", starts);
        if (starts(log))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "no caption \"" << start << "...\" among:\n" << log;
    }

    // What the window's content shows now; kept beside the test binary for people.
    juce::Image screenshot(const juce::String& name)
    {
        const auto picture = x.grab({origin.x, origin.y, CONTENT_WIDTH, CONTENT_HEIGHT});
        XSession::keep(picture, name);
        return picture;
    }

    // Takes screenshots until one satisfies the check (a repaint may still be on
    // its way to the screen) or the patience runs out; the last one.
    juce::Image screenshot_until(const juce::String& name,
                                 const std::function<bool(const juce::Image&)>& check)
    {
        juce::Image picture;
        eventually(
            [&]
            {
                picture = screenshot(name);
                return check(picture);
            });
        return picture;
    }

    // Picks the controller's ports in both lists and connects, as a user does;
    // returns once the link is up and, unless told not to wait, once the whole
    // configuration was read: the last LED, read last, is set apart first.
    void connect_to_zelta(bool wait_for_sync = true)
    {
        if (wait_for_sync)
            set_emulator("led", 23, {0x0F, 0x02, 99, 0, 0});
        choose("ports.MIDI INPUT", "ZELTA");
        choose("ports.MIDI OUTPUT", "ZELTA");
        ASSERT_EQ(text("ports.MIDI INPUT"), "ZELTA");
        ASSERT_EQ(text("ports.MIDI OUTPUT"), "ZELTA");
        // A click that reaches the window while a list's menu is still going away
        // is lost: pressed again while the link has not moved.
        for (int attempt = 0; attempt < 3 && host->ask("state") == "0"; ++attempt)
        {
            ASSERT_TRUE(x.focus_window("ZELTA Editor"));
            click_widget("ports.CONNECT");
            host->ask_until(
                "state", [](const juce::String& r) { return r != "0"; }, 15000);
        }
        ASSERT_TRUE(host->wait_for("state", "2")) << "state " << host->ask("state");
        ASSERT_TRUE(host->wait_for("prompt", "0"));
        if (!wait_for_sync)
            return;
        const auto synced = [](const juce::String& r)
        { return r.contains("channel=\"16\"") && r.contains("number=\"99\""); };
        ASSERT_TRUE(synced(host->ask_until("model led 23", synced)));
    }

    // Picks an item of a menu of the menu bar (its title at menu_x) as a user
    // does, until done says it took; a click or key the menu lost is made again
    // from a state checked first: no menu open.
    void menu_command(int menu_x, const juce::String& item, const std::function<bool()>& done)
    {
        for (int attempt = 0; attempt < 3 && !done(); ++attempt)
        {
            close_menus();
            ASSERT_TRUE(x.focus_window("ZELTA Editor"));
            click_at(menu_x, -12);
            const auto menu =
                host->ask_until("menu", [&](const juce::String& r) { return r.contains(item); });
            if (menu.contains(item) && pick_from_menu(menu, item))
                eventually(done);
        }
        ASSERT_TRUE(done()) << item;
        close_menus();
    }

    // The items of a menu of the menu bar, as it shows them; the menu is closed after.
    juce::StringArray menu_items(int menu_x)
    {
        juce::String menu;
        for (int attempt = 0; attempt < 3 && menu.isEmpty(); ++attempt)
        {
            close_menus();
            x.focus_window("ZELTA Editor");
            click_at(menu_x, -12);
            menu = host->ask_until("menu", [](const juce::String& r) { return r.isNotEmpty(); });
        }
        close_menus();
        juce::StringArray items;
        for (const auto& line : lines_of(menu))
            items.add(juce::StringArray::fromTokens(line, " ", "").joinIntoString(" ", 4));
        return items;
    }

    // The link is up and the pass that reads the controller has ended.
    bool connected_at_rest() { return host->wait_for("state", "2") && host->wait_for("pass", "0"); }

    // Sets one of the emulator's controls: kind, index and its five bytes.
    void set_emulator(const juce::String& kind, int index, std::initializer_list<int> bytes)
    {
        juce::String command = "set " + kind + " " + juce::String(index);
        for (int b : bytes)
            command << " " << b;
        ASSERT_EQ(host->ask(command), "ok");
    }

    juce::Colour pixel(const juce::Image& picture, int cx, int cy) { return picture.getPixelAt(cx, cy); }

    // The monitor's lamp: a green dot of the font's height less two in the
    // monitor's top right corner.
    juce::Rectangle<int> lamp_area()
    {
        const auto monitor = bounds("monitor");
        return {monitor.getRight() - 9, monitor.getY(), 9, 9};
    }

    static bool lamp_green(const juce::Image& lamp) { return near(lamp.getPixelAt(4, 4), GREEN_COLOUR); }

    // Answers the file chooser that is up, as a user does from the keyboard: the
    // whole path into its file name field and Return, which takes the chooser to
    // the file's folder and leaves the name alone in the field; then Return again,
    // which chooses it. Each step is seen to take before the next.
    void answer_file_dialog(const juce::File& file)
    {
        ASSERT_TRUE(eventually([&] { return !name_field().first.isEmpty(); }))
            << "no file chooser: " << host->ask("dialog");
        const auto field = name_field().first;
        ASSERT_TRUE(x.click(field.getCentreX(), field.getCentreY()));
        ASSERT_TRUE(x.key("ctrl+a"));
        ASSERT_TRUE(x.type(file.getFullPathName()));
        ASSERT_TRUE(eventually([&] { return name_field().second == file.getFullPathName(); }))
            << "the path did not reach the chooser: " << host->ask("dialog");
        ASSERT_TRUE(x.key("Return"));
        ASSERT_TRUE(eventually([&] { return name_field().second == file.getFileName(); }))
            << "the chooser did not go to the file's folder: " << host->ask("dialog");
        ASSERT_TRUE(x.key("Return"));
        ASSERT_TRUE(host->wait_for("dialog", "")) << host->ask("dialog");
    }

    // The file chooser's name field, where it is on the screen and what it
    // shows: the lowest field of the chooser; empty while no chooser shows.
    std::pair<juce::Rectangle<int>, juce::String> name_field()
    {
        juce::Rectangle<int> found;
        juce::String shown;
        for (const auto& line : lines_of(host->ask("dialog")))
        {
            auto words = juce::StringArray::fromTokens(line, " ", "");
            if (words.size() < 5 || words[4] != "field")
                continue;
            const juce::Rectangle<int> b(words[0].getIntValue(), words[1].getIntValue(),
                                         words[2].getIntValue(), words[3].getIntValue());
            if (b.getY() >= found.getY())
            {
                found = b;
                shown = words.size() > 5 ? words.joinIntoString(" ", 5) : juce::String();
            }
        }
        return std::make_pair(found, shown);
    }

    // Presses key until the focus is on the widget of that name, each press seen
    // to move the focus before the next; at most limit presses.
    testing::AssertionResult tab_to(const juce::String& target, const juce::String& key = "Tab",
                                    int limit = 12)
    {
        for (int press = 0; press < limit; ++press)
        {
            const auto before = host->ask("focus");
            if (before == target)
                return testing::AssertionSuccess();
            if (!x.key(key))
                return testing::AssertionFailure() << "xdotool failed";
            if (!eventually([&] { return host->ask("focus") != before; }))
                return testing::AssertionFailure() << key << " did not move the focus from " << before;
        }
        return testing::AssertionFailure()
               << "the focus never reached " << target << ": it is on " << host->ask("focus");
    }

    XSession x;
    std::unique_ptr<HostProcess> host;
    juce::Point<int> origin;
};

TEST_F(EndToEnd, StartsWithThePromptAndConnectsToTheControllerPickedInTheLists)
{
    // The prompt covers the window: a light veil over the dark margin.
    EXPECT_EQ(host->ask("size"), juce::String(CONTENT_WIDTH) + " " + juce::String(CONTENT_HEIGHT));
    const auto veil = DARK_COLOUR.interpolatedWith(LIGHT_COLOUR, 0.7f);
    const auto prompt =
        screenshot_until("prompt", [&](const juce::Image& shot) { return near(pixel(shot, 2, 2), veil); });
    EXPECT_TRUE(near(pixel(prompt, 2, 2), veil)) << pixel(prompt, 2, 2).toDisplayString(false);
    EXPECT_TRUE(near(pixel(prompt, CONTENT_WIDTH - 3, CONTENT_HEIGHT - 3), veil));

    // Both lists hold the controller's ports, after the system's through port.
    for (const auto* list : {"ports.MIDI INPUT", "ports.MIDI OUTPUT"})
    {
        EXPECT_EQ(lines_of(host->ask(juce::String("items ") + list)),
                  juce::StringArray({"Midi Through Port-0", "ZELTA"}))
            << list;
    }

    connect_to_zelta(false);
    EXPECT_TRUE(host->ask("caption").startsWith("Connected!|"));
    const auto connected =
        screenshot_until("connected", [this](const juce::Image& shot)
                         { return near(pixel(shot, PICTURE_X + 550, PICTURE_Y + 402), GREEN_COLOUR); });
    // The caption box: green, centred near the bottom of the picture.
    EXPECT_TRUE(near(pixel(connected, PICTURE_X + 550, PICTURE_Y + 402), GREEN_COLOUR));
    // No veil any more: the margin is dark.
    EXPECT_TRUE(near(pixel(connected, 2, 2), DARK_COLOUR));

    // The caption fades and goes.
    ASSERT_TRUE(host->wait_for("caption", "|0"));
    const auto faded =
        screenshot_until("faded", [this](const juce::Image& shot)
                         { return !near(pixel(shot, PICTURE_X + 550, PICTURE_Y + 402), GREEN_COLOUR); });
    EXPECT_FALSE(near(pixel(faded, PICTURE_X + 550, PICTURE_Y + 402), GREEN_COLOUR));

    // Nothing came from the controller yet: the monitor shows nothing.
    for (const auto& [key, value] : texts())
    {
        if (key.startsWith("monitor.") && key != "monitor.title")
        {
            EXPECT_TRUE(value.isEmpty()) << key << " shows " << value;
        }
    }
    EXPECT_EQ(host->ask("lamp"), "0");
}
TEST_F(EndToEnd, ShowsTheControllersOwnSettingsAfterConnecting)
{
    const int knob = control_named("Knob 6")->id();
    const int button = control_named("Button 4")->id();
    set_emulator("analog", knob, {3, 0x12, 77, 10, 100});   // channel 4, CC, inverted
    set_emulator("digital", button, {9, 0x12, 60, 100, 5}); // channel 10, CC, toggles
    set_emulator("led", button, {1, 0x11, 50, 0, 0});       // channel 2, note, Ableton mode
    connect_to_zelta();

    click_control("Knob 6");
    EXPECT_EQ(text("analog.title"), "KNOB 6");
    const std::pair<const char*, const char*> analog[]{{"analog.MIDI_CHANNEL", "4"},
                                                       {"analog.INDEX", "77"},
                                                       {"analog.MIN_VALUE", "10"},
                                                       {"analog.MAX_VALUE", "100"},
                                                       {"analog.RANGE INVERT", "ON"}};
    for (const auto& [key, value] : analog)
        EXPECT_EQ(text(key), value) << key;

    click_control("Button 4");
    EXPECT_EQ(text("button.title"), "BUTTON 4");
    EXPECT_EQ(text("led.title"), "LED 4");
    const std::pair<const char*, const char*> pad[]{{"button.MIDI_CHANNEL", "10"}, {"button.MODE", "CC"},
                                                    {"button.TOGGLE", "ON"},       {"button.NUMBER", "60"},
                                                    {"button.ON_VALUE", "100"},    {"button.OFF_VALUE", "5"},
                                                    {"led.MIDI_CHANNEL", "2"},     {"led.MODE", "NOTE"},
                                                    {"led.ABLETON", "ON"},         {"led.NUMBER", "50"}};
    for (const auto& [key, value] : pad)
        EXPECT_EQ(text(key), value) << key;
}

TEST_F(EndToEnd, TypedSettingsReachTheControllerByteForByte)
{
    connect_to_zelta();
    const int knob = control_named("Knob 6")->id();
    const int number = 0x10 + knob; // the controller's own number for it
    click_control("Knob 6");
    // Selecting the knob puts the keyboard in its first field, all selected.
    ASSERT_TRUE(host->wait_for("focus", "MIDI_CHANNEL"));
    ASSERT_EQ(host->ask("clear"), "ok");

    type_keys("analog.MIDI_CHANNEL", "5");
    ASSERT_TRUE(x.key("Return"));
    ASSERT_TRUE(host->wait_for("focus", "INDEX"));
    type_keys("analog.INDEX", "99");
    ASSERT_TRUE(x.key("Return"));
    ASSERT_TRUE(host->wait_for("focus", "MIN_VALUE"));
    type_keys("analog.MIN_VALUE", "20");
    ASSERT_TRUE(x.key("Return"));
    ASSERT_TRUE(host->wait_for("focus", "MAX_VALUE"));
    // A maximum below the minimum is held back while it is typed...
    type_keys("analog.MAX_VALUE", "15");
    EXPECT_EQ(received().size(), 5);
    // ...and settled when the field is left: both ends meet, the minimum first.
    ASSERT_TRUE(x.key("Return"));

    const juce::StringArray expected{
        analog_message(knob, 4, 0x02, number, 0, 127), // channel 5
        analog_message(knob, 4, 0x02, 9, 0, 127),      // "9"
        analog_message(knob, 4, 0x02, 99, 0, 127),     // "99"
        analog_message(knob, 4, 0x02, 99, 2, 127),     // "2"
        analog_message(knob, 4, 0x02, 99, 20, 127),    // "20"
        analog_message(knob, 4, 0x02, 99, 15, 127),    // the minimum comes down
        analog_message(knob, 4, 0x02, 99, 15, 15),     // then the maximum
    };
    EXPECT_EQ(received_count(expected.size()).joinIntoString(" "), expected.joinIntoString(" "));
    EXPECT_EQ(host->ask("emu current analog " + juce::String(knob)), "4 2 99 15 15");
    EXPECT_EQ(text("analog.MIN_VALUE"), "15");
    EXPECT_EQ(text("analog.MAX_VALUE"), "15");

    // The selected knob's indicator is green, another's is not.
    const auto centre = [](const juce::String& name) {
        return control_named(name)->display_position().getPosition() + juce::Point<int>(PICTURE_X, PICTURE_Y);
    };
    const auto shot = screenshot_until(
        "knob-selected", [&](const juce::Image& picture)
        { return near(pixel(picture, centre("Knob 6").x - 8, centre("Knob 6").y - 8), GREEN_COLOUR); });
    EXPECT_TRUE(near(pixel(shot, centre("Knob 6").x - 8, centre("Knob 6").y - 8), GREEN_COLOUR));
    EXPECT_TRUE(near(pixel(shot, centre("Knob 5").x - 8, centre("Knob 5").y - 8), MID_COLOUR));

    // The four sections of the panel below the picture end where their dark,
    // 80 pixels wide title tabs end: CONTROLS, MONITOR, MACHINE, COMPUTER.
    const int panel_x = 6, tab_y = 450 + 6 + 2;
    for (const int section_right : {6 + 303, 321 + 273, 606 + 288, 906 + 188})
    {
        const int right = panel_x + section_right;
        EXPECT_TRUE(near(pixel(shot, right - 78, tab_y), DARK_COLOUR)) << right;
        EXPECT_TRUE(near(pixel(shot, right - 2, tab_y), DARK_COLOUR)) << right;
        EXPECT_FALSE(near(pixel(shot, right - 82, tab_y), DARK_COLOUR)) << right;
        EXPECT_FALSE(near(pixel(shot, right + 2, tab_y), DARK_COLOUR)) << right;
    }
}

// A range end held back while it is typed belongs to the control it was typed
// for: clicking another control on the picture, or the same one again, settles it
// there (the minimum first, then the maximum) before the editor turns to the
// clicked control, which keeps its own settings.
TEST_F(EndToEnd, AHeldBackRangeEndIsSettledWhenAnotherControlIsClicked)
{
    const int knob = control_named("Knob 6")->id();
    const int other = control_named("Knob 7")->id();
    set_emulator("analog", knob, {0, 0x02, 20, 0, 100});
    set_emulator("analog", other, {0, 0x02, 21, 30, 90});
    connect_to_zelta();
    const auto knob_current = "emu current analog " + juce::String(knob);
    const auto other_current = "emu current analog " + juce::String(other);

    for (const char* next : {"Knob 7", "Knob 6"})
    {
        SCOPED_TRACE(next);
        click_control("Knob 6");
        ASSERT_EQ(host->ask("clear"), "ok");
        type_into("analog.MIN_VALUE", "120");
        // "1" and "12" were written; "120" is held back while it is typed.
        ASSERT_TRUE(host->wait_for(knob_current, "0 2 20 12 100"));
        ASSERT_EQ(text("analog.MIN_VALUE"), "120");
        ASSERT_TRUE(host->wait_for("focus", "MIN_VALUE"));

        click_at(PICTURE_X + control_named(next)->image_rectangle().getCentreX(),
                 PICTURE_Y + control_named(next)->image_rectangle().getCentreY());
        ASSERT_TRUE(host->wait_for("selected", next));
        ASSERT_TRUE(host->wait_for(knob_current, "0 2 20 120 120"));
        const juce::StringArray expected{
            analog_message(knob, 0, 0x02, 20, 1, 100),   // "1"
            analog_message(knob, 0, 0x02, 20, 12, 100),  // "12"
            analog_message(knob, 0, 0x02, 20, 120, 100), // settled: the minimum first
            analog_message(knob, 0, 0x02, 20, 120, 120), // then the maximum
        };
        EXPECT_EQ(received_count(expected.size()).joinIntoString(" "), expected.joinIntoString(" "));
        EXPECT_TRUE(host->ask("model analog " + juce::String(knob)).contains("min=\"120\" max=\"120\""));
        EXPECT_EQ(host->ask(other_current), "0 2 21 30 90");
        EXPECT_TRUE(host->ask("model analog " + juce::String(other)).contains("min=\"30\" max=\"90\""));
        EXPECT_TRUE(shows("analog.MIN_VALUE", juce::String(next) == "Knob 7" ? "30" : "120"));
        EXPECT_EQ(text("analog.MAX_VALUE"), juce::String(next) == "Knob 7" ? "90" : "120");

        // Back to the range the next round starts from.
        click_control("Knob 6");
        type_into("analog.MIN_VALUE", "0");
        type_into("analog.MAX_VALUE", "100");
        ASSERT_TRUE(host->wait_for(knob_current, "0 2 20 0 100"));
    }
}

// Typing into RANGE MIN past the maximum and leaving the field is one step: Tab
// settles both ends, and ctrl+z brings back the range before the typing, never
// the minimum's first digit against the old maximum. A click on RANGE INVERT
// settles the held-back minimum before the inversion is written.
TEST_F(EndToEnd, ARangeEndTypedPastTheOtherIsSettledAsOneStep)
{
    const int knob = control_named("Knob 6")->id();
    set_emulator("analog", knob, {0, 0x02, 20, 0, 64});
    connect_to_zelta();
    const auto current = "emu current analog " + juce::String(knob);

    // Tab, then ctrl+z.
    click_control("Knob 6");
    type_into("analog.MIN_VALUE", "70");
    ASSERT_TRUE(host->wait_for(current, "0 2 20 7 64"));
    ASSERT_EQ(text("analog.MIN_VALUE"), "70");
    ASSERT_TRUE(x.key("Tab"));
    ASSERT_TRUE(host->wait_for("focus", "MAX_VALUE"));
    ASSERT_TRUE(host->wait_for(current, "0 2 20 70 70"));
    ASSERT_TRUE(x.key("ctrl+z"));
    EXPECT_TRUE(host->wait_for(current, "0 2 20 0 64")) << host->ask(current);
    EXPECT_TRUE(shows("analog.MIN_VALUE", "0"));
    EXPECT_EQ(text("analog.MAX_VALUE"), "64");
    EXPECT_TRUE(host->ask("model analog " + juce::String(knob)).contains("min=\"0\" max=\"64\""));

    // A click on RANGE INVERT.
    type_into("analog.MIN_VALUE", "70");
    ASSERT_TRUE(host->wait_for(current, "0 2 20 7 64"));
    ASSERT_EQ(text("analog.MIN_VALUE"), "70");
    click_widget("analog.RANGE INVERT");
    EXPECT_TRUE(host->wait_for(current, "0 18 20 70 70")) << host->ask(current); // inverted: 0x12
    EXPECT_TRUE(shows("analog.RANGE INVERT", "ON"));
    EXPECT_EQ(text("analog.MIN_VALUE"), "70");
    EXPECT_EQ(text("analog.MAX_VALUE"), "70");
    EXPECT_TRUE(host->ask("model analog " + juce::String(knob)).contains("min=\"70\" max=\"70\""));
    // Two steps: the inversion, then the typing.
    ASSERT_TRUE(x.key("ctrl+z"));
    EXPECT_TRUE(host->wait_for(current, "0 2 20 70 70")) << host->ask(current);
    ASSERT_TRUE(x.key("ctrl+z"));
    EXPECT_TRUE(host->wait_for(current, "0 2 20 0 64")) << host->ask(current);
    EXPECT_TRUE(shows("analog.MIN_VALUE", "0"));
    EXPECT_EQ(text("analog.MAX_VALUE"), "64");
    EXPECT_EQ(text("analog.RANGE INVERT"), "OFF");
}

TEST_F(EndToEnd, ButtonAndLEDSettingsReachTheController)
{
    connect_to_zelta();
    const int pad = control_named("Button 3")->id();
    click_control("Button 3");
    ASSERT_EQ(host->ask("clear"), "ok");

    step_to("button.MODE", "CC");
    step_to("button.TOGGLE", "ON");
    type_into("button.NUMBER", "70");
    type_into("button.ON_VALUE", "90");
    type_into("button.OFF_VALUE", "12");
    type_into("led.MIDI_CHANNEL", "3");
    step_to("led.ABLETON", "ON");
    type_into("led.NUMBER", "71");
    // Leaving the last field settles it.
    click_widget("led.MIDI_CHANNEL");

    const juce::StringArray expected{
        digital_message(pad, 0, 0x02, 38, 127, 0), // CC
        digital_message(pad, 0, 0x12, 38, 127, 0), // toggles
        digital_message(pad, 0, 0x12, 7, 127, 0),  // "7"
        digital_message(pad, 0, 0x12, 70, 127, 0), // "70"
        digital_message(pad, 0, 0x12, 70, 9, 0),   // "9"
        digital_message(pad, 0, 0x12, 70, 90, 0),  // "90"
        digital_message(pad, 0, 0x12, 70, 90, 1),  // "1"
        digital_message(pad, 0, 0x12, 70, 90, 12), // "12"
        led_message(pad, 2, 0x01, 38),             // channel 3
        led_message(pad, 2, 0x11, 38),             // Ableton mode
        led_message(pad, 2, 0x11, 7),              // "7"
        led_message(pad, 2, 0x11, 71),             // "71"
    };
    EXPECT_EQ(received_count(expected.size()).joinIntoString(" "), expected.joinIntoString(" "));
    EXPECT_EQ(host->ask("emu current digital " + juce::String(pad)), "0 18 70 90 12");
    EXPECT_EQ(host->ask("emu current led " + juce::String(pad)), "2 17 71 0 0");
    EXPECT_EQ(text("button.NUMBER"), "70");
    EXPECT_EQ(text("led.ABLETON"), "ON");

    // The selected pad turns green: its rectangle is copied from the green picture.
    const auto r = control_named("Button 3")->image_rectangle() + juce::Point<int>(PICTURE_X, PICTURE_Y);
    const auto other = control_named("Button 2")->image_rectangle() + juce::Point<int>(PICTURE_X, PICTURE_Y);
    const auto green_in = [](const juce::Image& shot, juce::Rectangle<int> area)
    {
        int green = 0;
        for (int dy = 0; dy < area.getHeight(); ++dy)
            for (int dx = 0; dx < area.getWidth(); ++dx)
            {
                const auto c = shot.getPixelAt(area.getX() + dx, area.getY() + dy);
                green += c.getGreen() > c.getRed() + 40;
            }
        return green;
    };
    const auto shot = screenshot_until("button-selected",
                                       [&](const juce::Image& picture) { return green_in(picture, r) > 50; });
    EXPECT_GT(green_in(shot, r), 50);
    EXPECT_EQ(green_in(shot, other), 0);
}

TEST_F(EndToEnd, TheMonitorShowsWhatTheControllerSends)
{
    connect_to_zelta();
    const int knob = control_named("Knob 1")->id();
    const int pad = control_named("Button 2")->id();

    ASSERT_EQ(host->ask("move " + juce::String(knob) + " 127"), "ok");
    ASSERT_TRUE(shows("monitor.title", "KNOB 1"));
    EXPECT_EQ(text("monitor.MIDI CHANNEL"), "1");
    EXPECT_EQ(text("monitor.MESSAGE TYPE"), "CC");
    EXPECT_EQ(text("monitor.CONTROL ID"), juce::String(0x10 + knob));
    EXPECT_EQ(text("monitor.VALUE"), "127");

    // The lamp lights for every message and goes out soon after: seen on the
    // screen while the host says it is lit, and dark once it says it is out.
    // A press lights it; the screen is watched while the host says it is lit, and
    // the next press follows when it went out before the repaint showed.
    bool seen_lit = false;
    ASSERT_TRUE(eventually(
        [&]
        {
            if (host->ask("press " + juce::String(pad)) != "ok")
                return false;
            while (host->ask("lamp") == "1")
            {
                const auto shot = x.grab(lamp_area());
                if (host->ask("lamp") == "1" && lamp_green(shot))
                    return seen_lit = true;
            }
            return false;
        }));
    EXPECT_TRUE(seen_lit);
    ASSERT_TRUE(host->wait_for("lamp", "0"));
    EXPECT_TRUE(eventually([&] { return !lamp_green(x.grab(lamp_area())); }));

    ASSERT_TRUE(shows("monitor.title", "BUTTON 2"));
    EXPECT_EQ(text("monitor.MESSAGE TYPE"), "NOTE");
    EXPECT_EQ(text("monitor.CONTROL ID"), juce::String(36 + pad));
}

TEST_F(EndToEnd, SavesAndOpensConfigurationFilesWithoutTouchingTheController)
{
    const ScratchFolder scratch{"zelta-e2e-files"};
    const auto& folder = scratch.folder();
    const auto file = folder.getChildFile("studio.zelta");
    const int knob = control_named("Knob 2")->id();
    set_emulator("analog", knob, {6, 0x02, 33, 5, 120});
    connect_to_zelta();

    click_widget("main.SAVE AS");
    answer_file_dialog(file);
    ASSERT_TRUE(caption_shown("The configuration file was saved"));
    ASSERT_TRUE(file.existsAsFile());

    // Change a setting, then open the file: the file's settings come back into
    // the editors, and nothing goes to the controller.
    click_control("Knob 2");
    type_into("analog.MIDI_CHANNEL", "9");
    ASSERT_TRUE(host->wait_for("emu current analog " + juce::String(knob), "8 2 33 5 120"));
    ASSERT_EQ(host->ask("clear"), "ok");
    click_widget("main.OPEN");
    answer_file_dialog(file);
    ASSERT_TRUE(shows("analog.MIDI_CHANNEL", "7"));
    EXPECT_EQ(text("analog.INDEX"), "33");
    // Opening is done once it says so; it would have sent anything on the way.
    EXPECT_TRUE(caption_shown("The configuration file was loaded"));
    EXPECT_TRUE(received().isEmpty()) << received().joinIntoString(" ");
    EXPECT_EQ(host->ask("emu current analog " + juce::String(knob)), "8 2 33 5 120");

    // The file reads back to what the editor holds, record for record.
    Model saved(nullptr);
    ASSERT_TRUE(saved.read(file.loadFileAsString()));
    for (const auto& [kind, count] :
         {std::pair<juce::String, int>{"analog", 35}, {"digital", 24}, {"led", 24}})
        for (int i = 0; i < count; ++i)
        {
            juce::XmlElement e("RECORD");
            if (kind == "analog")
                saved.analog(i)->write(&e);
            else if (kind == "digital")
                saved.digital(i)->write(&e);
            else
                saved.led(i)->write(&e);
            EXPECT_EQ(e.toString(juce::XmlElement::TextFormat().singleLine().withoutHeader()),
                      host->ask("model " + kind + " " + juce::String(i)));
        }
}

// Save As from the keyboard alone, in a home of the test's own: the chooser
// opens in the documents folder offering "Untitled.zelta", with the focus in its
// name field; Tab and the arrows reach the list, Tab the buttons. A name typed
// without an extension is saved with ".zelta"; the title names the file and
// marks the changes in no file; quitting then asks, and Return saves.
TEST_F(EndToEnd, SaveAsFromTheKeyboardAloneAndTheTitleFollowsTheFile)
{
    const ScratchFolder home{"zelta-e2e-home"};
    const auto documents = home.folder().getChildFile("Documents");
    ASSERT_TRUE(documents.createDirectory());
    ASSERT_TRUE(documents.getChildFile("set-a.zelta").replaceWithText("<ZELTA/>"));
    host.reset();
    juce::StringPairArray variables;
    variables.set("HOME", home.folder().getFullPathName());
    variables.set("XDG_CONFIG_HOME", home.folder().getChildFile(".config").getFullPathName());
    start(variables);
    connect_to_zelta();
    EXPECT_EQ(host->ask("title"), "ZELTA Editor");

    click_control("Knob 2");
    type_into("analog.MIDI_CHANNEL", "9");
    ASSERT_TRUE(
        host->wait_for("title", juce::CharPointer_UTF8("\xe2\x80\xa2 Untitled \xe2\x80\x94 ZELTA Editor")));

    // The chooser: its name field has the focus and offers Untitled.zelta.
    ASSERT_TRUE(x.key("ctrl+shift+s"));
    ASSERT_TRUE(eventually([&] { return name_field().second == "Untitled.zelta"; }))
        << "the chooser did not offer Untitled.zelta: " << host->ask("dialog");
    ASSERT_TRUE(host->wait_for("focus", "field"));
    // Back to the list, whose first file the Down arrow chooses: the chooser
    // is in the documents folder.
    ASSERT_TRUE(tab_to("Files", "shift+Tab"));
    ASSERT_TRUE(x.key("Down"));
    ASSERT_TRUE(eventually([&] { return name_field().second == "set-a.zelta"; }))
        << "Down did not choose the folder's file: " << host->ask("dialog");
    // Tab reaches the buttons; Cancel writes nothing.
    ASSERT_TRUE(tab_to("Cancel"));
    ASSERT_TRUE(x.key("Return"));
    ASSERT_TRUE(host->wait_for("dialog", ""));
    EXPECT_EQ(documents.getNumberOfChildFiles(juce::File::findFiles), 1);

    // Again: typed over the offered name, without an extension, and Return.
    ASSERT_TRUE(x.key("ctrl+shift+s"));
    ASSERT_TRUE(eventually([&] { return name_field().second == "Untitled.zelta"; })) << host->ask("dialog");
    ASSERT_TRUE(host->wait_for("focus", "field"));
    ASSERT_TRUE(x.type("live-set"));
    ASSERT_TRUE(eventually([&] { return name_field().second == "live-set"; })) << host->ask("dialog");
    ASSERT_TRUE(x.key("Return"));
    ASSERT_TRUE(host->wait_for("dialog", ""));
    const auto saved = documents.getChildFile("live-set.zelta");
    ASSERT_TRUE(eventually([&] { return saved.existsAsFile(); }));
    EXPECT_FALSE(documents.getChildFile("live-set").exists());
    ASSERT_TRUE(host->wait_for("title", juce::CharPointer_UTF8("live-set.zelta \xe2\x80\x94 ZELTA Editor")));

    // A change marks the title; quitting asks, Escape stays, Return saves and
    // the program ends.
    type_into("analog.MIDI_CHANNEL", "11");
    ASSERT_TRUE(host->wait_for(
        "title", juce::CharPointer_UTF8("\xe2\x80\xa2 live-set.zelta \xe2\x80\x94 ZELTA Editor")));
    ASSERT_TRUE(x.key("ctrl+q"));
    ASSERT_TRUE(host->wait_for("quitting",
                               "Save the changes to live-set.zelta?\nSave\nSave to Device\nDon't Save\n"
                               "Cancel"));
    ASSERT_TRUE(x.key("Escape"));
    ASSERT_TRUE(host->wait_for("quitting", ""));
    EXPECT_EQ(host->ask("state"), "2");
    ASSERT_TRUE(x.key("ctrl+q"));
    ASSERT_TRUE(
        host->ask_until("quitting", [](const juce::String& r) { return r.isNotEmpty(); }).isNotEmpty());
    ASSERT_TRUE(host->wait_for("focus", "Save"));
    ASSERT_TRUE(x.key("Return"));
    EXPECT_EQ(host->wait_for_exit(), 0);
    Model kept(nullptr);
    ASSERT_TRUE(kept.read(saved.loadFileAsString()));
    EXPECT_EQ(kept.analog(control_named("Knob 2")->id())->midi_channel(), 11);
}

// Closing asks only when something would be lost: with nothing to lose the
// program ends at once; Don't Save ends it without a file; Save to Device ends
// it once the controller's memory is proven. (The keys in the question are
// tried with Save As above.)
TEST_F(EndToEnd, ClosingAsksOnlyWhenSomethingWouldBeLost)
{
    ASSERT_EQ(host->ask("close"), "ok");
    EXPECT_EQ(host->wait_for_exit(), 0) << "nothing to lose, yet the program stayed";

    for (const juce::String answer : {"Don't Save", "Save to Device"})
    {
        SCOPED_TRACE(answer);
        start();
        connect_to_zelta();
        click_control("Knob 2");
        type_into("analog.MIDI_CHANNEL", "9");
        const auto sent = [](const juce::String& r) { return r.startsWith("8 "); };
        ASSERT_TRUE(
            sent(host->ask_until("emu current analog " + juce::String(control_named("Knob 2")->id()), sent)));
        ASSERT_EQ(host->ask("close"), "ok");
        ASSERT_TRUE(host->wait_for("quitting",
                                   "Save the changes to a file?\nSave\nSave to Device\nDon't Save\n"
                                   "Cancel"));
        // Kept for people: the question over the dimmed window.
        screenshot_until("quit-question", [](const juce::Image& shown)
                         { return shown.getPixelAt(30, 30).getBrightness() < 0.6f; });
        // A click lost on a busy machine is made again while the question stays.
        for (int attempt = 0; attempt < 3 && host->ask("quitting").isNotEmpty(); ++attempt)
        {
            click_widget("quit." + answer);
            host->ask_until("quitting", [](const juce::String& r) { return r.isEmpty(); }, 15000);
        }
        EXPECT_EQ(host->wait_for_exit(), 0);
    }
}

// A failure caption is pink with white letters, names the file and why, stays
// past a success's two seconds and goes by itself within eight, or at once
// when the next command is given: a save into a folder this user may not
// write, then files that are no configuration, each opened with the OPEN
// button, which ends the failure before it.
TEST_F(EndToEnd, AFailureCaptionIsPinkNamesTheFileAndWhyAndStaysUntilTheNextCommand)
{
    const ScratchFolder scratch{"zelta-e2e-failures"};
    const auto& folder = scratch.folder();
    const auto locked = folder.getChildFile("locked");
    ASSERT_TRUE(locked.createDirectory());
    ASSERT_TRUE(locked.setReadOnly(true));
    const auto written = Model(nullptr).write();
    const auto truncated = folder.getChildFile("truncated.zelta");
    ASSERT_TRUE(truncated.replaceWithText(written.upToFirstOccurrenceOf("<LED id=\"23\"", false, false)));
    const auto channel = folder.getChildFile("channel.zelta");
    {
        const auto root = juce::XmlDocument::parse(written);
        ASSERT_NE(root, nullptr);
        for (auto* e : root->getChildWithTagNameIterator("Analog"))
            if (e->getIntAttribute("id") == control_named("Knob 6")->id())
                e->setAttribute("channel", 17);
        ASSERT_TRUE(channel.replaceWithText(root->toString()));
    }
    const auto large = folder.getChildFile("large.zelta");
    {
        juce::FileOutputStream out(large);
        out << written;
        out.setPosition(5 * 1024 * 1024 - 1);
        out.writeByte(' ');
    }
    connect_to_zelta(false);
    ASSERT_TRUE(host->wait_for("caption", "|0"));
    ASSERT_EQ(host->ask("clear"), "ok");

    // The caption box's top row, clear of the letters, and the rows the letters are on.
    const auto pink_box = [this](const juce::Image& shot)
    { return near(pixel(shot, PICTURE_X + 550, PICTURE_Y + 402), PINK_COLOUR); };
    const auto white_letters = [this](const juce::Image& shot)
    {
        for (int row = PICTURE_Y + 405; row < PICTURE_Y + 416; ++row)
            for (int column = PICTURE_X + 450; column < PICTURE_X + 650; ++column)
                if (near(pixel(shot, column, row), WHITE_COLOUR, 20))
                    return true;
        return false;
    };
    const auto shows_failure = [&](const juce::String& text)
    {
        ASSERT_TRUE(host->wait_for("caption", text + "|1")) << host->ask("captions");
        EXPECT_EQ(host->ask("failure"), "1");
        const auto shot =
            screenshot_until("failure caption", [&](const juce::Image& s) { return pink_box(s); });
        EXPECT_TRUE(pink_box(shot)) << pixel(shot, PICTURE_X + 550, PICTURE_Y + 402).toDisplayString(false);
        EXPECT_TRUE(white_letters(shot));
    };

    // This process's files reached as an ordinary user, whom the folder's
    // permissions stop (root passes over them).
    ASSERT_EQ(host->ask("fsuid 65534"), "65534");
    click_widget("main.SAVE AS");
    answer_file_dialog(locked.getChildFile("live-set.zelta"));
    shows_failure("live-set.zelta could not be saved: the folder cannot be written");
    ASSERT_EQ(host->ask("fsuid 0"), "0");
    EXPECT_FALSE(locked.getChildFile("live-set.zelta").exists());

    // Past a success's two seconds and its fade (2.8 s) it still shows whole;
    // then it goes by itself at eight. Its age is its timer's count, which a busy
    // machine only makes late.
    const auto age = host->ask_until("age", [](const juce::String& r) { return r.getIntValue() >= 3500; });
    EXPECT_GE(age.getIntValue(), 3500) << age;
    EXPECT_EQ(age.fromFirstOccurrenceOf(" ", false, false), "1") << age;
    EXPECT_EQ(host->ask("failure"), "1");
    ASSERT_TRUE(host->wait_for("caption", "|0"));
    EXPECT_EQ(host->ask("age"), "8000 0");
    EXPECT_FALSE(
        pink_box(screenshot_until("failure gone", [&](const juce::Image& s) { return !pink_box(s); })));

    const struct
    {
        juce::File file;
        juce::String caption;
    } cases[] = {
        {truncated, "truncated.zelta is not a configuration: it ends before LED 24"},
        {channel, "channel.zelta is not a configuration: Knob 6's channel is 17 (1 to 16 allowed)"},
        {large, "large.zelta is not a configuration: it is 5.0 MB (a configuration is under 1 MB)"},
    };
    bool failure_showing = false;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file.getFileName());
        click_widget("main.OPEN");
        // The command ends the failure still showing, while the chooser is up.
        if (failure_showing)
        {
            EXPECT_TRUE(host->wait_for("caption", "|0"));
        }
        answer_file_dialog(c.file);
        shows_failure(c.caption);
        failure_showing = true;
    }
    ASSERT_TRUE(locked.setReadOnly(false));
}

TEST_F(EndToEnd, DeviceCommandsSaveReloadAndRestoreTheControllersSettings)
{
    connect_to_zelta();
    const int knob = control_named("Knob 1")->id();
    const auto current = "emu current analog " + juce::String(knob);
    // The controller's own settings for it: channel 1, CC, its number, 0 to 127.
    const auto settings = [knob](int channel_byte)
    { return juce::String(channel_byte) + " 2 " + juce::String(0x10 + knob) + " 0 127"; };
    click_control("Knob 1");
    type_into("analog.MIDI_CHANNEL", "7");
    ASSERT_TRUE(host->wait_for(current, settings(6)));

    click_widget("main.SAVE TO ZELTA");
    ASSERT_TRUE(host->wait_for("emu stored analog " + juce::String(knob), settings(6)));
    // The memory is read back before the next edit, which a reload would undo.
    ASSERT_TRUE(caption_shown("The configuration was saved to your ZELTA and checked"));

    type_into("analog.MIDI_CHANNEL", "3");
    ASSERT_TRUE(host->wait_for(current, settings(2)));
    click_widget("main.LOAD FROM ZELTA");
    ASSERT_TRUE(shows("analog.MIDI_CHANNEL", "7"));
    EXPECT_EQ(host->ask(current), settings(6));

    click_widget("main.RESET TO DEFAULT");
    ASSERT_TRUE(shows("analog.MIDI_CHANNEL", "1"));
    EXPECT_EQ(host->ask(current), host->ask("emu factory analog " + juce::String(knob)));
}

// Restore to Factory and Load from ZELTA replace every setting at once: the
// caption and the Edit menu say that one ctrl+z brings back the editor's, and it
// gives them back to the controller.
TEST_F(EndToEnd, RestoreToFactoryAndLoadFromZeltaAreUndoneOnTheController)
{
    connect_to_zelta();
    const int knob = control_named("Knob 1")->id();
    const auto current = "emu current analog " + juce::String(knob);
    const auto settings = [knob](int channel_byte)
    { return juce::String(channel_byte) + " 2 " + juce::String(0x10 + knob) + " 0 127"; };
    // The Edit menu, opened from the menu bar, holds the item.
    const auto edit_menu_holds = [this](const juce::String& item)
    {
        juce::String menu;
        for (int attempt = 0; attempt < 3 && !menu.contains(item); ++attempt)
        {
            close_menus();
            x.focus_window("ZELTA Editor");
            click_at(EDIT_MENU_X, -12);
            menu = host->ask_until("menu", [&item](const juce::String& r) { return r.contains(item); });
        }
        close_menus();
        return menu.contains(item);
    };
    click_control("Knob 1");
    type_into("analog.MIDI_CHANNEL", "7");
    ASSERT_TRUE(host->wait_for(current, settings(6)));
    click_widget("main.SAVE TO ZELTA");
    ASSERT_TRUE(host->wait_for("emu stored analog " + juce::String(knob), settings(6)));
    ASSERT_TRUE(caption_shown("The configuration was saved to your ZELTA and checked"));

    // ctrl+f: the factory settings, on the controller and in the editor.
    ASSERT_TRUE(x.key("ctrl+f"));
    ASSERT_TRUE(shows("analog.MIDI_CHANNEL", "1"));
    ASSERT_TRUE(host->wait_for(current, host->ask("emu factory analog " + juce::String(knob))));
    ASSERT_TRUE(caption_shown("Factory settings restored on your ZELTA; Undo brings back yours"));
    EXPECT_TRUE(edit_menu_holds("Undo Restore to Factory"));
    ASSERT_TRUE(x.focus_window("ZELTA Editor"));
    ASSERT_TRUE(x.key("ctrl+z"));
    ASSERT_TRUE(host->wait_for(current, settings(6)));
    EXPECT_TRUE(shows("analog.MIDI_CHANNEL", "7"));
    EXPECT_TRUE(caption_shown("Undone: Restore to Factory"));

    // An edit that is not in the memory: LOAD FROM ZELTA replaces it, and
    // ctrl+z gives it back to the controller.
    type_into("analog.MIDI_CHANNEL", "3");
    ASSERT_TRUE(host->wait_for(current, settings(2)));
    click_widget("main.LOAD FROM ZELTA");
    ASSERT_TRUE(shows("analog.MIDI_CHANNEL", "7"));
    ASSERT_TRUE(host->wait_for(current, settings(6)));
    ASSERT_TRUE(caption_shown("Your ZELTA's saved settings loaded; Undo brings back yours"));
    EXPECT_TRUE(edit_menu_holds("Undo Load from ZELTA"));
    ASSERT_TRUE(x.focus_window("ZELTA Editor"));
    ASSERT_TRUE(x.key("ctrl+z"));
    ASSERT_TRUE(host->wait_for(current, settings(2)));
    EXPECT_TRUE(shows("analog.MIDI_CHANNEL", "3"));
    EXPECT_TRUE(caption_shown("Undone: Load from ZELTA"));

    // Undone while its read runs, on a slow controller: the read ends, the
    // controller gets the editor's settings back, and its answers, coming
    // after the undo, replace none of them.
    ASSERT_EQ(host->ask("delay 1500"), "ok");
    ASSERT_EQ(host->ask("clear"), "ok");
    ASSERT_TRUE(x.focus_window("ZELTA Editor"));
    ASSERT_TRUE(x.key("ctrl+f"));
    ASSERT_TRUE(host->wait_for(current, host->ask("emu factory analog " + juce::String(knob))));
    ASSERT_TRUE(host->wait_for("delayed", "1"));
    ASSERT_TRUE(x.key("ctrl+z"));
    ASSERT_TRUE(host->wait_for(current, settings(2)));
    ASSERT_TRUE(caption_shown("Undone: Restore to Factory"));
    // Replies from now on come at once; those held back follow in their time.
    ASSERT_EQ(host->ask("delay 0"), "ok");
    ASSERT_TRUE(host->wait_for("delayed", "0"));
    EXPECT_TRUE(shows("analog.MIDI_CHANNEL", "3"));
    EXPECT_EQ(host->ask(current), settings(2));
    EXPECT_EQ(host->ask("mark Knob 1"), "0");
    EXPECT_FALSE(host->ask("captions").contains("Factory settings restored"));
}

TEST_F(EndToEnd, TheMenuBarAndKeyPressesDriveTheDeviceCommands)
{
    connect_to_zelta();
    const int knob = control_named("Knob 1")->id();
    const auto settings = [knob](int channel_byte)
    { return juce::String(channel_byte) + " 2 " + juce::String(0x10 + knob) + " 0 127"; };
    click_control("Knob 1");
    type_into("analog.MIDI_CHANNEL", "4");
    ASSERT_TRUE(host->wait_for("emu current analog " + juce::String(knob), settings(3)));

    // The menu bar lies right above the content; "Device"'s "Save to Device"
    // commits the controller's settings.
    const auto stored = "emu stored analog " + juce::String(knob);
    for (int attempt = 0; attempt < 3 && host->ask(stored) != settings(3); ++attempt)
    {
        close_menus();
        ASSERT_TRUE(x.focus_window("ZELTA Editor"));
        click_at(DEVICE_MENU_X, -12);
        const auto menu =
            host->ask_until("menu", [](const juce::String& r) { return r.contains("Save to Device"); });
        if (menu.contains("Save to Device") && pick_from_menu(menu, "Save to Device"))
            host->wait_for(stored, settings(3));
    }
    ASSERT_EQ(host->ask(stored), settings(3));
    close_menus();
    ASSERT_TRUE(caption_shown("The configuration was saved to your ZELTA and checked"));

    // Keys the field does not take reach the commands: ctrl+R reads the stored
    // settings back, ctrl+D disconnects.
    type_into("analog.MIDI_CHANNEL", "2");
    ASSERT_TRUE(host->wait_for("emu current analog " + juce::String(knob), settings(1)));
    ASSERT_TRUE(x.key("ctrl+r"));
    ASSERT_TRUE(shows("analog.MIDI_CHANNEL", "4"));
    ASSERT_TRUE(x.key("ctrl+d"));
    ASSERT_TRUE(host->wait_for("prompt", "1"));
    EXPECT_EQ(host->ask("state"), "0");
}

TEST_F(EndToEnd, RecoversWhenTheControllerFallsSilentOrIsUnplugged)
{
    connect_to_zelta();
    // Silent: the keep-alive gives up and the prompt returns.
    ASSERT_EQ(host->ask("silent"), "ok");
    const auto silent_at = juce::Time::getMillisecondCounter();
    ASSERT_TRUE(host->wait_for("prompt", "1"));
    RecordProperty("prompt_after_silence_ms", (int)(juce::Time::getMillisecondCounter() - silent_at));
    EXPECT_EQ(host->ask("state"), "0");
    ASSERT_EQ(host->ask("answer"), "ok");
    connect_to_zelta();

    // Unplugged: the ports leave the lists once REFRESH is pressed, and come back.
    ASSERT_EQ(host->ask("unplug"), "ok");
    ASSERT_TRUE(host->wait_for("prompt", "1"));
    click_widget("ports.REFRESH");
    ASSERT_TRUE(host->wait_for("items ports.MIDI INPUT", "Midi Through Port-0"));
    ASSERT_EQ(host->ask("plug"), "ok");
    click_widget("ports.REFRESH");
    ASSERT_TRUE(host->wait_for("items ports.MIDI INPUT", "Midi Through Port-0\nZELTA"));
    EXPECT_EQ(host->ask("items ports.MIDI OUTPUT"), "Midi Through Port-0\nZELTA");
    connect_to_zelta();
}

TEST_F(EndToEnd, TheAboutBoxShowsTheVersionAndTheFirmwareText)
{
    ASSERT_EQ(host->ask("firmware 2.7.1-e2e"), "ok");
    connect_to_zelta();
    click_widget("main.ABOUT");
    const auto reply = host->ask_until("about", [](const juce::String& r) { return r.startsWith("1 "); });
    const auto words = juce::StringArray::fromTokens(reply, " ", "");
    ASSERT_EQ(words.size(), 6) << reply;
    EXPECT_EQ(words[5], "2.7.1-e2e");
    const juce::Rectangle<int> box(words[1].getIntValue(), words[2].getIntValue(), words[3].getIntValue(),
                                   words[4].getIntValue());
    // The screen shows exactly what an about box with this version and firmware
    // draws (once the repaint has reached it), and not what one with another
    // firmware text draws.
    const auto render = [&box](const juce::String& firmware)
    {
        AboutComponent about(nullptr);
        about.setSize(box.getWidth(), box.getHeight());
        about.setFirmware(firmware);
        return about.createComponentSnapshot(about.getLocalBounds(), true, 1.0f);
    };
    const auto differing = [](const juce::Image& drawn, const juce::Image& picture)
    {
        int count = 0;
        for (int y = 0; y < drawn.getHeight(); ++y)
            for (int x_ = 0; x_ < drawn.getWidth(); ++x_)
                count += !near(drawn.getPixelAt(x_, y), picture.getPixelAt(x_, y), 8);
        return count;
    };
    const auto expected = render("2.7.1-e2e");
    juce::Image drawn;
    EXPECT_TRUE(eventually(
        [&]
        {
            drawn = x.grab(box);
            return differing(drawn, expected) == 0;
        }))
        << differing(drawn, expected) << " pixels differ";
    EXPECT_GT(differing(drawn, render("1.0.0")), 0);
    screenshot("about");

    click_at(box.getCentreX() - origin.x, box.getCentreY() - origin.y);
    ASSERT_TRUE(host->wait_for("about", "0"));
}
} // namespace

TEST_F(EndToEnd, TheSyncShowsItsProgressAndMarksWhatItCouldNotRead)
{
    // A slow controller that never answers for a knob and for the LED of a button.
    const auto* knob = control_named("Knob 2");
    const auto* pad = ControlList::get().find_digital(4);
    ASSERT_EQ(host->ask("delay 100"), "ok");
    ASSERT_EQ(host->ask("mute analog " + juce::String(knob->id())), "ok");
    ASSERT_EQ(host->ask("mute led " + juce::String(pad->id())), "ok");
    connect_to_zelta(false);

    // While the two are asked again and again, the caption's box fills from the
    // left as the settings come in.
    const int row = PICTURE_Y + 402;
    const auto filling = [&](const juce::Image& shot)
    {
        int green = 0;
        int grey = 0;
        for (int px = 0; px < CONTENT_WIDTH; ++px)
        {
            green += near(shot.getPixelAt(px, row), GREEN_COLOUR) ? 1 : 0;
            grey += near(shot.getPixelAt(px, row), MID_COLOUR) ? 1 : 0;
        }
        return green > 20 && grey > 2;
    };
    ASSERT_TRUE(
        host->ask_until("caption", [](const juce::String& r) { return r.startsWith("Reading settings... "); })
            .startsWith("Reading settings... "));
    EXPECT_TRUE(filling(screenshot_until("sync-progress", filling)));

    // At the end the caption counts and names them, and the picture marks them.
    const juce::String expected = "Connected! 2 settings could not be read from your ZELTA: KNOB 2, " +
                                  ControlList::get().find_led(pad->id())->name().toUpperCase();
    ASSERT_TRUE(caption_shown(expected));
    EXPECT_EQ(host->ask("mark Knob 2"), "1");
    EXPECT_EQ(host->ask("mark " + pad->name()), "1");
    EXPECT_EQ(host->ask("mark Knob 3"), "0");
    click_control("Knob 2");
    ASSERT_TRUE(
        host->ask_until("texts", [](const juce::String& r) { return r.contains("NOT READ FROM ZELTA"); })
            .contains("analog.NOT READ FROM ZELTA=NOT READ FROM ZELTA"));
    const auto badge = [&](const Control& c)
    {
        const auto area = c.image_rectangle();
        return juce::Point<int>(PICTURE_X + area.getRight() - 8, PICTURE_Y + area.getY() + 3);
    };
    const auto marked = [&](const juce::Image& shot)
    {
        const auto a = badge(*knob);
        const auto b = badge(*pad);
        return near(shot.getPixelAt(a.x, a.y), PINK_COLOUR) && near(shot.getPixelAt(b.x, b.y), PINK_COLOUR);
    };
    EXPECT_TRUE(marked(screenshot_until("sync-unknown", marked)));
}

TEST_F(EndToEnd, SendToZeltaAfterOpeningAFileLeavesTheControllerHoldingIt)
{
    connect_to_zelta();

    // A configuration unlike the controller's in every setting.
    Model file(nullptr);
    std::map<juce::String, juce::String> expected;
    for (int i = 0; i < Model::ANALOG_COUNT; ++i)
    {
        auto* r = file.analog(i);
        r->set_enabled(true);
        r->set_midi_channel(i % 16 + 1);
        r->set_mode(i % 2 == 0 ? CC : NOTE);
        r->set_number((i * 3 + 1) % 128);
        r->set_min_value(i);
        r->set_max_value(127 - i);
        r->set_invert(i % 3 == 0);
        expected["analog " + juce::String(i)] =
            juce::StringArray{juce::String(i % 16),
                              juce::String((i % 2 == 0 ? 0x02 : 0x01) | (i % 3 == 0 ? 0x10 : 0)),
                              juce::String((i * 3 + 1) % 128), juce::String(i), juce::String(127 - i)}
                .joinIntoString(" ");
    }
    for (int i = 0; i < Model::DIGITAL_COUNT; ++i)
    {
        auto* d = file.digital(i);
        d->set_enabled(true);
        d->set_midi_channel(16 - i % 16);
        d->set_mode(NOTE);
        d->set_number(i + 60);
        d->set_on_value(100 + i);
        d->set_off_value(i);
        d->set_toggle(i % 2 == 1);
        expected["digital " + juce::String(i)] =
            juce::StringArray{juce::String(15 - i % 16), juce::String(0x01 | (i % 2 == 1 ? 0x10 : 0)),
                              juce::String(i + 60), juce::String(100 + i), juce::String(i)}
                .joinIntoString(" ");
        auto* l = file.led(i);
        l->set_enabled(true);
        l->set_midi_channel(i % 4 + 1);
        l->set_mode(CC);
        l->set_number(i + 10);
        l->set_ableton(i % 2 == 0);
        expected["led " + juce::String(i)] =
            juce::StringArray{juce::String(i % 4), juce::String(0x02 | (i % 2 == 0 ? 0x10 : 0)),
                              juce::String(i + 10), "0", "0"}
                .joinIntoString(" ");
    }
    const ScratchFolder scratch{"zelta-e2e-send"};
    const auto& folder = scratch.folder();
    const auto path = folder.getChildFile("set.zelta");
    ASSERT_TRUE(path.replaceWithText(file.write()));

    // Opening sends nothing and points to the command.
    click_widget("main.OPEN");
    answer_file_dialog(path);
    const juce::String opened =
        "The configuration file was loaded successfully; 83 settings differ from your ZELTA";
    ASSERT_TRUE(caption_shown(opened));
    EXPECT_NE(host->ask("emu current analog 0"), expected["analog 0"]);

    // "Send to ZELTA" reads the controller first and asks, listing what would
    // change and marking it on the picture; Cancel sends nothing.
    ASSERT_TRUE(x.key("ctrl+e"));
    const juce::String question = "83 settings on 59 controls will change";
    ASSERT_TRUE(host->ask_until("confirm", [&](const juce::String& r) { return r.startsWith(question); })
                    .startsWith(question));
    const auto lines = juce::StringArray::fromLines(host->ask("confirm"));
    EXPECT_EQ(lines.size(), 1 + ConfirmComponent::LINES);
    EXPECT_TRUE(lines[1].startsWith("Button 1: ") && lines[1].contains(" in the editor, ")) << lines[1];
    EXPECT_TRUE(lines[2].startsWith("Button 2: ")) << lines[2];
    EXPECT_EQ(lines[lines.size() - 1], "and 74 more");
    EXPECT_EQ(host->ask("mark Knob 2"), juce::String((int)ControlMark::UNSENT));
    screenshot("send-question");
    host->ask("clear");
    click_widget("confirm.Cancel");
    ASSERT_TRUE(host->wait_for("confirm", ""));
    EXPECT_TRUE(received().isEmpty()) << received().joinIntoString(" ");
    EXPECT_NE(host->ask("emu current analog 0"), expected["analog 0"]);

    // Send writes them.
    ASSERT_TRUE(x.key("ctrl+e"));
    ASSERT_TRUE(host->ask_until("confirm", [&](const juce::String& r) { return r.startsWith(question); })
                    .startsWith(question));
    host->ask("clear");
    click_widget("confirm.Send");
    const juce::String sent = "All 83 settings sent and confirmed";
    ASSERT_TRUE(caption_shown(sent));
    for (const auto& [control, bytes] : expected)
        EXPECT_EQ(host->ask("emu current " + control), bytes) << control;
    EXPECT_EQ(host->ask("mark Knob 2"), "0");
}

TEST_F(EndToEnd, ReconnectsByItselfWhenTheControllerIsPluggedBackIn)
{
    connect_to_zelta();
    ASSERT_EQ(host->ask("auto"), "ok");
    ASSERT_EQ(host->ask("unplug"), "ok");
    ASSERT_TRUE(host->wait_for("prompt", "1"));
    ASSERT_EQ(host->ask("plug"), "ok");
    const juce::String found = "Connected! Found your ZELTA by itself";
    ASSERT_TRUE(caption_shown(found));
    EXPECT_EQ(host->ask("prompt"), "0");
    EXPECT_EQ(host->ask("state"), "2");
    screenshot_until("reconnected",
                     [](const juce::Image& shot) { return near(shot.getPixelAt(2, 2), DARK_COLOUR); });
}

// "EDIT WITHOUT A ZELTA", then the controller plugged in, in a new run of the
// program each time: what the editor shows once it has connected by itself,
// what Undo gives and what Send to ZELTA offers. The first connection of a run
// makes the controller's settings win and one undo brings back what they
// replaced (sent to the controller at once, so nothing is left to send); a later
// connection keeps the user's changes and Send to ZELTA offers them.
TEST_F(EndToEnd, EditingWithoutAZeltaAndThenConnecting)
{
    const ScratchFolder scratch{"zelta-e2e-offline"};
    const auto file = scratch.folder().getChildFile("live-set.zelta");
    {
        // The controller's own settings (its factory settings: channel 1, CC
        // numbers from 16 for the analog controls, notes from 36 for the buttons
        // and LEDs) but for three knobs' channels.
        Model set(nullptr);
        for (int i = 0; i < Model::ANALOG_COUNT; ++i)
        {
            set.analog(i)->set_mode(CC);
            set.analog(i)->set_number(16 + i);
        }
        for (int i = 0; i < Model::DIGITAL_COUNT; ++i)
        {
            set.digital(i)->set_mode(NOTE);
            set.digital(i)->set_number(36 + i);
            set.digital(i)->set_on_value(127);
            set.digital(i)->set_off_value(0);
            set.digital(i)->set_toggle(false);
            set.led(i)->set_mode(NOTE);
            set.led(i)->set_number(36 + i);
        }
        for (const auto* name : {"Knob 1", "Knob 2", "Knob 3"})
            set.analog(control_named(name)->id())->set_midi_channel(12);
        ASSERT_TRUE(file.replaceWithText(set.write()));
    }
    struct Case
    {
        const char* what;
        bool connected_before; // a connection of this run came and went first
        bool open_file;        // else Knob 6's channel typed, unless nothing is edited
        bool edit;
        const char* caption; // once connected
        const char* knob_6;  // its channel shown then
        const char* undo;    // the Edit menu's undo item then; null: none
        const char* sent;    // what Send to ZELTA then says or asks
    };
    const Case cases[] = {
        {"nothing edited", false, false, false, "Connected! Found your ZELTA by itself", "1", nullptr,
         "Your ZELTA already holds every setting; nothing was sent"},
        {"edits", false, false, true,
         "Connected! Found your ZELTA by itself; Your ZELTA's settings replaced 1 of yours; Undo brings them "
         "back",
         "1", "Undo connect", "Your ZELTA already holds every setting; nothing was sent"},
        {"a file opened", false, true, false,
         "Connected! Found your ZELTA by itself; Your ZELTA's settings replaced 3 of live-set.zelta's; Undo "
         "brings them back",
         "1", "Undo connect", "Your ZELTA already holds every setting; nothing was sent"},
        {"edits after a connection was lost", true, false, true,
         "Connected! Found your ZELTA by itself; 1 setting you changed is not yet on your ZELTA: Device "
         "menu, "
         "Send to ZELTA",
         // Settings that change the editor's (LED 24's, set apart by the first
         // connection) arrived: the history ended.
         "9", nullptr, "1 setting on 1 control will change"},
    };
    const auto knob_6 = juce::String(control_named("Knob 6")->id());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (host == nullptr)
            start();
        if (c.connected_before)
        {
            connect_to_zelta();
            ASSERT_EQ(host->ask("auto"), "ok");
            ASSERT_EQ(host->ask("unplug"), "ok");
        }
        else
        {
            ASSERT_EQ(host->ask("unplug"), "ok");
            ASSERT_EQ(host->ask("auto"), "ok");
        }
        ASSERT_TRUE(host->wait_for("prompt", "1"));
        click_widget("prompt.EDIT WITHOUT A ZELTA");
        ASSERT_TRUE(host->wait_for("prompt", "0"));
        ASSERT_EQ(host->ask("state"), "0");
        // The port lists' menus are gone; without a window manager the focus
        // went back to the screen with them.
        ASSERT_TRUE(x.focus_window("ZELTA Editor"));

        // What the user brings in is marked as not on the controller.
        if (c.open_file)
        {
            click_widget("main.OPEN");
            answer_file_dialog(file);
            ASSERT_TRUE(caption_shown("The configuration file was loaded successfully"));
            EXPECT_EQ(host->ask("mark Knob 2"), juce::String((int)ControlMark::UNSENT));
        }
        if (c.edit)
        {
            click_control("Knob 6");
            type_into("analog.MIDI_CHANNEL", "9");
            ASSERT_TRUE(host->wait_for("mark Knob 6", juce::String((int)ControlMark::UNSENT)));
            EXPECT_EQ(host->ask("note"), "NOT YET ON ZELTA");
        }
        if (c.open_file || c.edit)
            screenshot("offline-marked");

        // Plugged in, the controller is found by itself; the prompt stays away.
        ASSERT_EQ(host->ask("clear"), "ok");
        ASSERT_EQ(host->ask("plug"), "ok");
        ASSERT_TRUE(connected_at_rest());
        EXPECT_EQ(host->ask("prompt"), "0");
        EXPECT_TRUE(caption_shown(c.caption));
        click_control("Knob 6");
        EXPECT_TRUE(shows("analog.MIDI_CHANNEL", c.knob_6));
        // The menu lists the items it offers: Undo, greyed, is not among them.
        const auto edit_menu = menu_items(EDIT_MENU_X);
        EXPECT_EQ(edit_menu[0], c.undo != nullptr ? c.undo : "Copy Settings")
            << edit_menu.joinIntoString(", ");

        ASSERT_TRUE(x.focus_window("ZELTA Editor"));
        if (c.undo != nullptr)
        {
            // One undo brings back what was replaced, and sends it: the controller
            // confirms it, and holds it.
            ASSERT_TRUE(x.key("ctrl+z"));
            if (c.edit)
            {
                // The whole record as the user left it: channel 9, the start-up number 1.
                EXPECT_TRUE(shows("analog.MIDI_CHANNEL", "9"));
                EXPECT_TRUE(host->wait_for("emu current analog " + knob_6, "8 2 1 0 127"));
            }
            else
            {
                click_control("Knob 2");
                EXPECT_TRUE(shows("analog.MIDI_CHANNEL", "12"));
            }
            for (const auto* name : {"Knob 6", "Knob 2"})
                EXPECT_TRUE(host->wait_for(juce::String("mark ") + name, "0")) << name;
        }
        ASSERT_EQ(host->ask("clear"), "ok");
        ASSERT_TRUE(x.key("ctrl+e"));
        if (juce::String(c.sent).endsWith("will change"))
        {
            EXPECT_TRUE(
                host->ask_until("confirm", [&](const juce::String& r) { return r.startsWith(c.sent); })
                    .startsWith(c.sent));
            EXPECT_EQ(lines_of(host->ask("confirm"))[1], "Knob 6: channel 9 in the editor, 1 on your ZELTA");
            click_widget("confirm.Send");
            EXPECT_TRUE(caption_shown("All 83 settings sent and confirmed"));
            EXPECT_TRUE(host->wait_for("emu current analog " + knob_6, "8 2 21 0 127"));
        }
        else
        {
            EXPECT_TRUE(caption_shown(c.sent));
        }
        EXPECT_EQ(host->quit(), 0);
        host.reset();
    }
}

// With no MIDI port at all the prompt says so and shows both ways on.
TEST_F(EndToEnd, ThePromptSaysWhenNoPortIsFound)
{
    EXPECT_EQ(host->ask("message"), "");
    ASSERT_EQ(host->ask("unplug all"), "ok");
    click_widget("ports.REFRESH");
    ASSERT_TRUE(host->wait_for("message", "No MIDI ports found: plug in your ZELTA, or work without one"));
    const auto shown = texts();
    EXPECT_EQ(shown.count("prompt.EDIT WITHOUT A ZELTA"), 1u);
    EXPECT_EQ(shown.count("prompt.TRY WITHOUT A ZELTA"), 1u);
    // Once the new line has reached the screen: the card, taller than with
    // ports, ends in its dark frame right under the buttons.
    const auto edit_button = bounds("prompt.EDIT WITHOUT A ZELTA").translated(-origin.x, -origin.y);
    const auto prompt = screenshot_until(
        "prompt-no-ports",
        [&](const juce::Image& shot) {
            return near(shot.getPixelAt(edit_button.getCentreX(), edit_button.getBottom() + 9), DARK_COLOUR);
        });
    EXPECT_TRUE(near(prompt.getPixelAt(edit_button.getCentreX(), edit_button.getBottom() + 9), DARK_COLOUR));
    EXPECT_TRUE(near(prompt.getPixelAt(edit_button.getCentreX(), edit_button.getBottom() + 3), LIGHT_COLOUR));

    // TRY WITHOUT A ZELTA connects to the built-in emulator.
    click_widget("prompt.TRY WITHOUT A ZELTA");
    ASSERT_TRUE(connected_at_rest());
    EXPECT_TRUE(caption_shown("Connected! This is the ZELTA emulator built into the editor"));
}

// The built-in emulator is one controller for the whole run: after a
// disconnection and a new try it still holds what it held, and its memory what
// Save to Device stored there.
TEST_F(EndToEnd, TheDemoKeepsItsMemoryAcrossAReconnect)
{
    click_widget("prompt.TRY WITHOUT A ZELTA");
    ASSERT_TRUE(connected_at_rest());
    click_control("Knob 6");
    EXPECT_EQ(text("analog.MIDI_CHANNEL"), "1");
    type_into("analog.MIDI_CHANNEL", "9");
    ASSERT_TRUE(host->wait_for("mark Knob 6", "0"));
    ASSERT_EQ(host->ask("clear"), "ok");
    ASSERT_TRUE(x.key("ctrl+v"));
    ASSERT_TRUE(caption_shown("The configuration was saved to your ZELTA and checked"));
    // Held, not stored.
    type_into("analog.MIDI_CHANNEL", "4");
    ASSERT_TRUE(host->wait_for("mark Knob 6", "0"));

    ASSERT_TRUE(x.key("ctrl+d"));
    ASSERT_TRUE(host->wait_for("prompt", "1"));
    click_widget("prompt.TRY WITHOUT A ZELTA");
    ASSERT_TRUE(connected_at_rest());
    click_control("Knob 6");
    EXPECT_EQ(text("analog.MIDI_CHANNEL"), "4");
    EXPECT_EQ(host->ask("mark Knob 6"), "0");

    ASSERT_TRUE(x.key("ctrl+r"));
    EXPECT_TRUE(shows("analog.MIDI_CHANNEL", "9"));
    EXPECT_TRUE(connected_at_rest());
    EXPECT_EQ(host->ask("mark Knob 6"), "0");
}

// Help → "Play the Demo ZELTA": the built-in emulator plays its controls, which
// the monitor shows and, with Follow Hardware, the picture follows; disconnecting
// ends it at once.
TEST_F(EndToEnd, TheDemosPerformanceShowsInTheMonitorAndOnThePicture)
{
    click_widget("prompt.TRY WITHOUT A ZELTA");
    ASSERT_TRUE(connected_at_rest());
    EXPECT_EQ(host->ask("playing"), "0");
    EXPECT_EQ(host->ask("lamp"), "0");
    menu_command(EDIT_MENU_X, "Follow Hardware", [this] { return host->ask("follow") == "1"; });
    click_control("Button 12");
    // How Knob 1 and Slider 1 look before they are played.
    const auto area = [](const char* name)
    { return control_named(name)->image_rectangle().translated(PICTURE_X, PICTURE_Y); };
    const auto before = screenshot("demo-before");
    const auto same = [&](const juce::Image& shot, const char* name)
    {
        const auto r = area(name);
        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x_ = r.getX(); x_ < r.getRight(); ++x_)
                if (!near(shot.getPixelAt(x_, y), before.getPixelAt(x_, y)))
                    return false;
        return true;
    };
    menu_command(HELP_MENU_X, "Play the Demo ZELTA", [this] { return host->ask("playing") == "1"; });
    EXPECT_TRUE(caption_shown("The demo ZELTA plays for ten seconds"));

    // Knob 1 turns first: the monitor shows its messages and the picture selects it.
    EXPECT_TRUE(host->wait_for("selected", "Knob 1"));
    EXPECT_TRUE(host->wait_for("lamp", "1"));
    EXPECT_TRUE(shows("monitor.title", "KNOB 1")) << host->ask("texts");
    screenshot("demo-playing");
    // Then Slider 1 and the buttons (the performance ends on one too). Knob 1,
    // turned up, and Slider 1, moved up and back part of the way, have left
    // their places on the picture.
    EXPECT_TRUE(host->wait_for("selected", "Slider 1"));
    EXPECT_TRUE(host->ask_until("selected", [](const juce::String& r) { return r.startsWith("Button "); })
                    .startsWith("Button "));
    const auto played = screenshot_until("demo-played", [&](const juce::Image& shot)
                                         { return !same(shot, "Knob 1") && !same(shot, "Slider 1"); });
    EXPECT_FALSE(same(played, "Knob 1"));
    EXPECT_FALSE(same(played, "Slider 1"));

    ASSERT_TRUE(x.focus_window("ZELTA Editor"));
    ASSERT_TRUE(x.key("ctrl+d"));
    ASSERT_TRUE(host->wait_for("prompt", "1"));
    EXPECT_EQ(host->ask("playing"), "0");
}

TEST_F(EndToEnd, UndoConflictsAndTheLivePictureInTheRealWindow)
{
    // Button 1 toggles: it stays lit from one press to the next.
    set_emulator("digital", 0, {0x00, 0x11, 36, 127, 0});
    connect_to_zelta();
    const auto* knob_1 = control_named("Knob 1");
    const auto* knob_2 = control_named("Knob 2");
    const auto* knob_5 = control_named("Knob 5");
    const auto* knob_3 = control_named("Knob 3");
    const auto emu = [](const Control* c) { return "emu current analog " + juce::String(c->id()); };
    const auto settings = [](int channel_byte, int number)
    { return juce::String(channel_byte) + " 2 " + juce::String(number) + " 0 127"; };
    const int number_1 = 0x10 + knob_1->id();
    const int number_2 = 0x10 + knob_2->id();

    // ctrl+z in the field just typed into takes the change back, on the controller too.
    click_control("Knob 1");
    type_into("analog.MIDI_CHANNEL", "4");
    ASSERT_TRUE(host->wait_for(emu(knob_1), settings(3, number_1)));
    ASSERT_TRUE(x.key("ctrl+z"));
    ASSERT_TRUE(host->wait_for(emu(knob_1), settings(0, number_1)));
    EXPECT_TRUE(shows("analog.MIDI_CHANNEL", "1"));
    EXPECT_TRUE(caption_shown("Undone: Knob 1 channel"));
    ASSERT_TRUE(x.key("ctrl+shift+z"));
    ASSERT_TRUE(host->wait_for(emu(knob_1), settings(3, number_1)));
    ASSERT_TRUE(x.key("ctrl+z"));
    ASSERT_TRUE(host->wait_for(emu(knob_1), settings(0, number_1)));

    // Knob 2 given knob 1's number: both marked, and its editor names knob 1.
    click_control("Knob 2");
    type_into("analog.INDEX", juce::String(number_1));
    ASSERT_TRUE(host->wait_for(emu(knob_2), settings(0, number_1)));
    ASSERT_TRUE(host->wait_for("conflicts", "Knob 2,Knob 1"));
    EXPECT_EQ(host->ask("note"), "SAME AS KNOB 1");
    // Return settles the field: the typing is over.
    ASSERT_TRUE(x.key("Return"));
    ASSERT_TRUE(host->wait_for("focus", "MIN_VALUE"));

    // The emulator turns knob 3 all the way, pushes slider 1 up and presses
    // button 1: the picture shows them so.
    ASSERT_EQ(host->ask("move " + juce::String(knob_3->id()) + " 127"), "ok");
    ASSERT_EQ(host->ask("move " + juce::String(control_named("Slider 1")->id()) + " 110"), "ok");
    ASSERT_EQ(host->ask("press 0"), "ok");
    const auto pad = control_named("Button 1")->image_rectangle().getCentre();
    const auto centre = [](const Control* c)
    {
        const auto p = c->display_position();
        return juce::Point<int>(PICTURE_X + p.getX(), PICTURE_Y + p.getY());
    };
    const auto badge = [](const Control* c)
    {
        const auto area = c->image_rectangle();
        return juce::Point<int>(PICTURE_X + area.getX() + 8, PICTURE_Y + area.getY() + 3);
    };
    const auto shown = [&](const juce::Image& shot)
    {
        const auto c = centre(knob_3);
        const auto a = badge(knob_1);
        const auto b = badge(knob_2);
        return near(shot.getPixelAt(c.x + 6, c.y + 6), WHITE_COLOUR, 40) &&
               !near(shot.getPixelAt(c.x - 6, c.y + 6), WHITE_COLOUR, 40) &&
               near(shot.getPixelAt(a.x, a.y), PINK_COLOUR) && near(shot.getPixelAt(b.x, b.y), PINK_COLOUR) &&
               !near(shot.getPixelAt(badge(knob_5).x, badge(knob_5).y), PINK_COLOUR) &&
               near(shot.getPixelAt(PICTURE_X + pad.x, PICTURE_Y + pad.y), PINK_COLOUR, 40);
    };
    EXPECT_TRUE(shown(screenshot_until("editing", shown)));

    // Taking the number back ends the conflict.
    type_into("analog.INDEX", juce::String(number_2));
    ASSERT_TRUE(host->wait_for("conflicts", ""));
    ASSERT_TRUE(x.key("Return"));
    ASSERT_TRUE(host->wait_for("focus", "MIN_VALUE"));

    // Ctrl+B: the bulk edits' dialog, its channel field ready for typing;
    // Escape closes it.
    ASSERT_TRUE(x.key("ctrl+b"));
    ASSERT_TRUE(host->wait_for("bulk", "1"));
    ASSERT_TRUE(host->wait_for("focus", "MIDI_CHANNEL"));
    screenshot("bulk-edit");
    ASSERT_TRUE(x.key("Escape"));
    ASSERT_TRUE(host->wait_for("bulk", "0"));

    // "Follow Hardware" from the Edit menu: moving knob 5 selects it.
    for (int attempt = 0; attempt < 3 && host->ask("follow") != "1"; ++attempt)
    {
        close_menus();
        ASSERT_TRUE(x.focus_window("ZELTA Editor"));
        click_at(EDIT_MENU_X, -12);
        const auto menu =
            host->ask_until("menu", [](const juce::String& r) { return r.contains("Follow Hardware"); });
        if (menu.contains("Follow Hardware") && pick_from_menu(menu, "Follow Hardware"))
            host->wait_for("follow", "1");
    }
    ASSERT_EQ(host->ask("follow"), "1");
    close_menus();
    ASSERT_EQ(host->ask("move " + juce::String(knob_5->id()) + " 64"), "ok");
    EXPECT_TRUE(host->wait_for("selected", "Knob 5"));
}

// The editor driven by keys alone once it has started: no pointer at all. Each
// key is seen to take before the next; the emulator receives what a user of the
// mouse would have made it receive.
class KeyboardOnly : public EndToEnd
{
protected:
    // Presses a key until the focus is on what (a name, title or button text),
    // each press seen to move the focus first.
    void key_until_focus(const juce::String& key, const juce::String& what)
    {
        for (int presses = 0; presses < 8 && host->ask("focus") != what; ++presses)
        {
            const auto before = host->ask("focus");
            ASSERT_TRUE(x.key(key));
            eventually([&] { return host->ask("focus") != before; });
        }
        ASSERT_EQ(host->ask("focus"), what);
    }

    // Opens the focused list with its key, moves to the item with the arrows and
    // chooses it with Return. A list whose menu did not open, or that closed
    // before the choice, is tried again once no menu is open.
    void choose_by_keys(const juce::String& list, const juce::String& title, const juce::String& opener,
                        const juce::String& item)
    {
        for (int attempt = 0; attempt < 3 && text(list) != item; ++attempt)
        {
            close_menus();
            // Without a window manager the window loses the focus when a menu
            // closes; it gets it back, and its focused list with it.
            ASSERT_TRUE(x.focus_window("ZELTA Editor"));
            ASSERT_TRUE(host->wait_for("focus", title));
            ASSERT_TRUE(x.key(opener));
            if (host->ask_until("menu", [](const juce::String& r) { return r.isNotEmpty(); }).isEmpty())
                continue;
            for (int n = 0; n < 6 && host->ask("highlighted") != item && host->ask("menu").isNotEmpty(); ++n)
            {
                const auto before = host->ask("highlighted");
                ASSERT_TRUE(x.key("Down"));
                eventually([&] { return host->ask("highlighted") != before; });
            }
            if (host->ask("highlighted") == item && x.key("Return"))
                shows(list, item);
        }
        ASSERT_EQ(text(list), item);
        close_menus();
    }

    // Walks the picture to a control with the arrows, the shortest way, each
    // move seen on the picture before the next.
    void walk_to(const juce::String& name)
    {
        const ControlNavigation navigation(ControlList::get());
        const auto* goal = control_named(name);
        ASSERT_NE(goal, nullptr);
        const std::pair<Heading, const char*> keys[]{
            {Heading::UP, "Up"}, {Heading::DOWN, "Down"}, {Heading::LEFT, "Left"}, {Heading::RIGHT, "Right"}};
        // The shortest way there, found breadth first.
        std::map<const Control*, std::pair<const Control*, const char*>> came;
        std::vector<const Control*> frontier{control_named(host->ask("selected"))};
        came[frontier.front()] = {nullptr, nullptr};
        for (size_t i = 0; i < frontier.size() && came.count(goal) == 0; ++i)
            for (const auto& [heading, key] : keys)
                if (const auto* next = navigation.toward(frontier[i], heading);
                    next != nullptr && !came.count(next))
                {
                    came[next] = {frontier[i], key};
                    frontier.push_back(next);
                }
        ASSERT_EQ(came.count(goal), 1u);
        std::vector<std::pair<const char*, const Control*>> path;
        for (const auto* c = goal; came[c].first != nullptr; c = came[c].first)
            path.insert(path.begin(), {came[c].second, c});
        for (const auto& [key, next] : path)
        {
            // A key lost on its way is pressed again while the selection stays.
            for (int presses = 0; presses < 3 && host->ask("selected") != next->name(); ++presses)
            {
                ASSERT_TRUE(x.key(key));
                host->ask_until("selected", [&](const juce::String& r) { return r == next->name(); });
            }
            ASSERT_EQ(host->ask("selected"), next->name());
        }
    }
};

TEST_F(KeyboardOnly, ConnectEditSendAndUndoWithKeysAlone)
{
    const int button = control_named("Button 7")->id();
    const int knob = control_named("Knob 6")->id();
    set_emulator("digital", button, {0, 0x01, 40, 127, 0});
    set_emulator("analog", knob, {0, 0x02, 20, 10, 90});
    set_emulator("led", 23, {0x0F, 0x02, 99, 0, 0});

    // The prompt: Tab into the lists, Space opens the first, Alt+Down the second,
    // Return on CONNECT connects.
    key_until_focus("Tab", "MIDI input");
    choose_by_keys("ports.MIDI INPUT", "MIDI input", "space", "ZELTA");
    key_until_focus("Tab", "MIDI output");
    choose_by_keys("ports.MIDI OUTPUT", "MIDI output", "alt+Down", "ZELTA");
    key_until_focus("Tab", "CONNECT");
    ASSERT_TRUE(x.key("Return"));
    ASSERT_TRUE(host->wait_for("state", "2")) << "state " << host->ask("state");
    ASSERT_TRUE(host->wait_for("prompt", "0"));
    const auto synced = [](const juce::String& r)
    { return r.contains("channel=\"16\"") && r.contains("number=\"99\""); };
    ASSERT_TRUE(synced(host->ask_until("model led 23", synced)));
    // The keyboard is on the picture now.
    ASSERT_TRUE(host->wait_for("focus", "ZELTA controls"));
    screenshot("keyboard-connected");

    // Button 7's channel: Return goes into it, Escape comes back.
    walk_to("Button 7");
    ASSERT_EQ(host->ask("clear"), "ok");
    ASSERT_TRUE(x.key("Return"));
    ASSERT_TRUE(host->wait_for("focus", "MIDI_CHANNEL"));
    type_keys("button.MIDI_CHANNEL", "9");
    ASSERT_TRUE(x.key("Escape"));
    ASSERT_TRUE(host->wait_for("focus", "ZELTA controls"));
    EXPECT_EQ(received_count(1).joinIntoString(" "), digital_message(button, 8, 0x01, 40, 127, 0));
    EXPECT_TRUE(host->wait_for("emu current digital " + juce::String(button), "8 1 40 127 0"));

    // Knob 6's minimum typed past its maximum, settled by Escape.
    walk_to("Knob 6");
    ASSERT_EQ(host->ask("clear"), "ok");
    ASSERT_TRUE(x.key("Return"));
    ASSERT_TRUE(host->wait_for("focus", "MIDI_CHANNEL"));
    key_until_focus("Tab", "MIN_VALUE");
    type_keys("analog.MIN_VALUE", "95");
    ASSERT_TRUE(x.key("Escape"));
    ASSERT_TRUE(host->wait_for("focus", "ZELTA controls"));
    const auto current = "emu current analog " + juce::String(knob);
    EXPECT_TRUE(host->wait_for(current, "0 2 20 95 95")) << host->ask(current);
    const juce::StringArray typed{analog_message(knob, 0, 0x02, 20, 9, 90),   // "9"
                                  analog_message(knob, 0, 0x02, 20, 95, 90),  // the minimum comes up
                                  analog_message(knob, 0, 0x02, 20, 95, 95)}; // then the maximum
    EXPECT_EQ(received_count(typed.size()).joinIntoString(" "), typed.joinIntoString(" "));
    screenshot("keyboard-edited");

    // "Send to ZELTA" with ctrl+E after the controller changed a setting behind
    // the editor's back: the question takes the keyboard, Return sends.
    set_emulator("analog", 9, {5, 0x02, 55, 0, 127});
    ASSERT_TRUE(x.key("ctrl+e"));
    ASSERT_TRUE(
        host->ask_until("confirm", [](const juce::String& r) { return r.isNotEmpty(); }).isNotEmpty());
    ASSERT_TRUE(host->wait_for("focus", "Send")) << host->ask("focus");
    ASSERT_TRUE(x.key("Return"));
    ASSERT_TRUE(host->wait_for("confirm", ""));
    EXPECT_TRUE(caption_shown("All 83 settings sent and confirmed"));
    EXPECT_NE(host->ask("emu current analog 9"), "5 2 55 0 127");

    // ctrl+Z takes the typed range back, on the controller too.
    ASSERT_TRUE(host->wait_for("focus", "ZELTA controls"));
    ASSERT_TRUE(x.key("ctrl+z"));
    EXPECT_TRUE(host->wait_for(current, "0 2 20 10 90")) << host->ask(current);
    EXPECT_TRUE(host->ask("model analog " + juce::String(knob)).contains("min=\"10\" max=\"90\""));

    // F10 opens the menu bar's first menu; Escape closes it.
    ASSERT_TRUE(x.key("F10"));
    const auto menu = host->ask_until("menu", [](const juce::String& r) { return r.contains("Open..."); });
    EXPECT_TRUE(menu.contains("Open...")) << menu;
    close_menus();
}
