// A mouse user's session must look exactly as it always did, whatever the
// keyboard and screen-reader support adds: the window is compared pixel for pixel
// with pictures of the same session taken before that support existed.
#include "ConnectionFixture.h"
#include "ScratchFolder.h"

namespace
{
// Where the pictures of the session are kept; ZELTA_WRITE_LOOK=1 writes them
// instead of comparing (only ever from a build that predates a change of look).
juce::File look_file(const juce::String& name)
{
    return juce::File(ZELTA_TEST_DATA).getChildFile(name + ".png");
}

// Carets blink on a timer; the pictures are taken without them.
void hide_carets(juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* field = dynamic_cast<juce::TextEditor*>(child))
            field->setCaretVisible(false);
        hide_carets(*child);
    }
}

testing::AssertionResult looks_as_before(juce::Component& window, const juce::String& name)
{
    hide_carets(window);
    const auto shot = window.createComponentSnapshot(window.getLocalBounds(), false);
    const auto file = look_file(name);
    if (juce::SystemStats::getEnvironmentVariable("ZELTA_WRITE_LOOK", {}) == "1")
    {
        file.deleteFile();
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(shot, out);
        return testing::AssertionSuccess() << "written";
    }
    const auto before = juce::ImageFileFormat::loadFrom(file);
    if (!before.isValid())
        return testing::AssertionFailure() << "no picture " << file.getFullPathName();
    if (before.getBounds() != shot.getBounds())
        return testing::AssertionFailure() << name << ": size " << shot.getBounds().toString();
    int differing = 0;
    juce::Point<int> first;
    for (int y = 0; y < shot.getHeight(); ++y)
        for (int x = 0; x < shot.getWidth(); ++x)
            if (shot.getPixelAt(x, y) != before.getPixelAt(x, y) && differing++ == 0)
                first = {x, y};
    if (differing == 0)
        return testing::AssertionSuccess();
    ScratchFolder folder{"zelta-mouse-look"};
    folder.keep();
    const auto kept = folder.file(name + "-now.png");
    juce::FileOutputStream out(kept);
    juce::PNGImageFormat().writeImageToStream(shot, out);
    return testing::AssertionFailure() << name << ": " << differing << " pixels differ, the first at "
                                       << first.toString() << "; now: " << kept.getFullPathName();
}

// Lets the caption's life run to its end at once.
void end_caption(MainComponent& main)
{
    for (int n = 0; n < 100 && (main.status_caption().running() || main.panel_view()->caption().isNotEmpty());
         ++n)
    {
        main.status_caption().tick();
        pump(1);
    }
}
} // namespace

class MouseLook : public connection_test::Connection
{
};

// The window at start with the connect prompt, then connected with Knob 6 clicked
// and its channel and range typed.
TEST_F(MouseLook, AMouseUsersSessionLooksAsBefore)
{
    if (!xdotool_reaches_windows())
        GTEST_SKIP() << "the pictures are those of the Linux build";
    const auto host = show_window();
    pump(100);
    EXPECT_TRUE(looks_as_before(*main, "mouse-start"));

    ASSERT_TRUE(connect());
    // The pass ends with a caption that fades.
    ASSERT_TRUE(pump_until(
        [this]
        {
            return !prompt_shown() && main->editor_session().synchroniser().pass() == SyncPass::NONE &&
                   main->status_caption().running();
        },
        120000));
    end_caption(*main);
    const auto* knob = ControlList::get().find_analog(5);
    ASSERT_NE(knob, nullptr);
    click_at(*main->panel_view(), knob->image_rectangle().getCentre());
    ASSERT_EQ(main->panel_view()->selected(), knob);
    auto* channel = find<juce::TextEditor>(*main->control_panel(), "MIDI_CHANNEL");
    ASSERT_NE(channel, nullptr);
    ASSERT_TRUE(pump_until([channel] { return channel->hasKeyboardFocus(false); }));
    type(*channel, "12");
    auto* maximum = find<juce::TextEditor>(*main->control_panel(), "MAX_VALUE");
    click(*maximum);
    type(*maximum, "64");
    // The edits are on the controller once they are read back: the picture's
    // mark goes.
    ASSERT_TRUE(pump_until(
        [this, knob]
        {
            return main->editor_session().configuration().analog(5)->max_value() == 64 &&
                   main->panel_view()->mark(knob) == ControlMark::NONE &&
                   controller->current(Kind::ANALOG, 5).channel == 11;
        },
        120000));
    end_caption(*main);
    EXPECT_TRUE(looks_as_before(*main, "mouse-edited"));
}

// Named controls on the picture, in the program's typeface: names in strips of
// their own under or at the foot of their controls, a long one cut with an
// ellipsis, letters beyond ASCII, an LED's name in its button's place, and the
// editor's heading with the name beside the layout's.
TEST_F(MouseLook, APictureWithNamesLooksAsRecorded)
{
    if (!xdotool_reaches_windows())
        GTEST_SKIP() << "the pictures are those of the Linux build";
    const auto host = show_window();
    ASSERT_TRUE(connect());
    ASSERT_TRUE(pump_until(
        [this]
        {
            return !prompt_shown() && main->editor_session().synchroniser().pass() == SyncPass::NONE &&
                   main->status_caption().running();
        },
        120000));
    end_caption(*main);
    auto& model = main->editor_session().configuration();
    struct Name
    {
        SettingKind kind;
        int index;
        const char* utf8;
    };
    const Name names[] = {
        {SettingKind::ANALOG, 7, "Filter cutoff"},
        {SettingKind::ANALOG, 6, "Resonance of the filter"},
        {SettingKind::ANALOG, 3, "Gain"},
        {SettingKind::ANALOG, 0, "Drums"},
        {SettingKind::ANALOG, 4, "Bass"},
        {SettingKind::ANALOG, 24, "Delay time"},
        {SettingKind::ANALOG, 29, "Dry/Wet"},
        {SettingKind::ANALOG, 34, "Hallr\xc3\xa4ume"},
        {SettingKind::DIGITAL, 0, "R\xc3\xa9verb"},
        {SettingKind::LED, 1, "\xc3\x98 Sub"},
        {SettingKind::DIGITAL, 23, "ABCDEFGHIJKLMNOPQRSTUVWX"},
    };
    for (const auto& n : names)
    {
        const auto text = juce::String::fromUTF8(n.utf8);
        if (n.kind == SettingKind::ANALOG)
            model.analog(n.index)->set_name(text);
        else if (n.kind == SettingKind::DIGITAL)
            model.digital(n.index)->set_name(text);
        else
            model.led(n.index)->set_name(text);
    }
    const auto* knob = ControlList::get().find_analog(7);
    click_at(*main->panel_view(), knob->image_rectangle().getCentre());
    ASSERT_EQ(main->panel_view()->selected(), knob);
    // Names go nowhere: no mark comes to a named control.
    pump(100);
    for (const auto& n : names)
    {
        if (n.kind == SettingKind::ANALOG)
        {
            EXPECT_EQ(main->panel_view()->mark(ControlList::get().find_analog(n.index)), ControlMark::NONE);
        }
    }
    end_caption(*main);
    EXPECT_TRUE(looks_as_before(*main, "names"));

    // A button's editor and its LED's: an LED without a name shows its
    // button's in grey.
    const auto* button = ControlList::get().find_digital(0);
    click_at(*main->panel_view(), button->image_rectangle().getCentre());
    ASSERT_EQ(main->panel_view()->selected(), button);
    auto* led_name = find<juce::TextEditor>(*main->control_panel()->led_editor(), "NAME");
    ASSERT_NE(led_name, nullptr);
    EXPECT_EQ(led_name->getText(), "");
    EXPECT_EQ(led_name->getTextToShowWhenEmpty(), juce::String::fromUTF8("R\xc3\xa9verb"));
    end_caption(*main);
    EXPECT_TRUE(looks_as_before(*main, "names-button"));
}
