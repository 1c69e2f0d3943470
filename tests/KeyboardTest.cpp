// The editor from the keyboard, in its window: keys go in through the window as
// the system delivers them, to whatever has the focus.
#include "ConnectionFixture.h"

#include "chrome/FocusRing.h"
#include "chrome/Palette.h"

namespace
{
// A key pressed in the window, as the system hands it over.
void key(juce::Component& in_window, int code, juce::ModifierKeys modifiers = {})
{
    auto* peer = in_window.getPeer();
    ASSERT_NE(peer, nullptr);
    peer->handleKeyPress(juce::KeyPress(code, modifiers, 0));
    pump();
}

// What a user would call the focused element: a field's or box's title, a
// button's text, the picture's title.
juce::String focused()
{
    auto* c = juce::Component::getCurrentlyFocusedComponent();
    if (c == nullptr)
        return "(nothing)";
    if (auto* button = dynamic_cast<juce::Button*>(c))
        return button->getButtonText();
    return c->getTitle();
}

juce::String focus_after(juce::Component& window, int code, juce::ModifierKeys modifiers = {})
{
    key(window, code, modifiers);
    return focused();
}
} // namespace

class Keyboard : public connection_test::Connection
{
protected:
    void SetUp() override
    {
        host = show_window();
        ASSERT_TRUE(connect());
        ASSERT_TRUE(pump_until(
            [this]
            { return !prompt_shown() && main->editor_session().synchroniser().pass() == SyncPass::NONE; },
            120000));
        // A key reaching the window puts the focus on the picture.
        main->take_focus_from_window();
        ASSERT_TRUE(main->panel_view()->hasKeyboardFocus(false));
    }
    void TearDown() override { host.reset(); }

    juce::String selected() const { return main->panel_view()->selected()->name(); }

    std::unique_ptr<Host> host;
};

// Tab walks the picture, the open editor's fields and boxes in reading order,
// the action buttons, and comes back round; Shift+Tab walks back.
TEST_F(Keyboard, TabWalksThePictureTheFieldsAndTheButtons)
{
    // The editor's NAME field at its top comes first.
    const juce::StringArray forwards{
        "ZELTA controls",   "Name",         "MIDI channel",    "Control ID",    "Range min",
        "Range max",        "Range invert", "LOAD FROM ZELTA", "SAVE TO ZELTA", "DISCONNECT ZELTA",
        "RESET TO DEFAULT", "OPEN",         "ABOUT",           "SAVE",          "SAVE AS",
        "ZELTA controls"};
    juce::StringArray walked{focused()};
    for (int i = 1; i < forwards.size(); ++i)
        walked.add(focus_after(*main, juce::KeyPress::tabKey));
    EXPECT_EQ(walked.joinIntoString(" | "), forwards.joinIntoString(" | "));

    juce::StringArray back{focused()};
    for (int i = 1; i < forwards.size(); ++i)
        back.add(focus_after(*main, juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier));
    auto expected = forwards;
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(back.joinIntoString(" | "), expected.joinIntoString(" | "));

    // A button's editor has its own rows: the button's, then its LED's.
    key(*main, juce::KeyPress::endKey);
    ASSERT_EQ(selected(), "Button 24");
    const juce::StringArray pad{
        "Button name",       "Button MIDI channel", "Button message type", "Button toggle",
        "Button control ID", "Button on value",     "Button off value",    "LED name",
        "LED MIDI channel",  "LED message type",    "LED Ableton mode",    "LED control ID"};
    juce::StringArray rows;
    for (int i = 0; i < pad.size(); ++i)
        rows.add(focus_after(*main, juce::KeyPress::tabKey));
    EXPECT_EQ(rows.joinIntoString(" | "), pad.joinIntoString(" | "));
}

// The arrows move the selection as a click does, the editor below opening, while
// the focus stays on the picture; Return goes into the first field, Escape comes
// back and settles what was typed as leaving the field does.
TEST_F(Keyboard, ArrowsSelectReturnEntersAndEscapeComesBack)
{
    ASSERT_EQ(selected(), "Slider 1");
    key(*main, juce::KeyPress::upKey);
    EXPECT_EQ(selected(), "Knob 3");
    key(*main, juce::KeyPress::rightKey);
    EXPECT_EQ(selected(), "Knob 6");
    EXPECT_TRUE(main->panel_view()->hasKeyboardFocus(false));
    EXPECT_TRUE(main->control_panel()->analog_section()->isVisible());
    EXPECT_EQ(main->control_panel()->analog_editor()->getTitle(), "Knob 6");

    key(*main, juce::KeyPress::returnKey);
    auto* minimum = find<juce::TextEditor>(*main->control_panel(), "MIN_VALUE");
    auto* channel = find<juce::TextEditor>(*main->control_panel(), "MIDI_CHANNEL");
    ASSERT_TRUE(channel->hasKeyboardFocus(false));
    EXPECT_EQ(focus_after(*main, juce::KeyPress::tabKey), "Control ID");
    EXPECT_EQ(focus_after(*main, juce::KeyPress::tabKey), "Range min");
    // Knob 6 holds the range 10 to 90 on the controller: a minimum typed past the
    // maximum is held back...
    type(*minimum, "95");
    auto* knob = main->editor_session().configuration().analog(5);
    EXPECT_EQ(knob->min_value(), 9);
    EXPECT_EQ(knob->max_value(), 90);
    // ...and settled when Escape leaves the field: both ends meet.
    key(*main, juce::KeyPress::escapeKey);
    ASSERT_TRUE(pump_until([this] { return main->panel_view()->hasKeyboardFocus(false); }));
    EXPECT_EQ(knob->min_value(), 95);
    EXPECT_EQ(knob->max_value(), 95);
    EXPECT_EQ(selected(), "Knob 6");

    // Page Down and Page Up go from group to group, Home and End to the ends.
    key(*main, juce::KeyPress::pageDownKey);
    EXPECT_EQ(selected(), "Slider 1");
    key(*main, juce::KeyPress::pageDownKey);
    EXPECT_EQ(selected(), "Button 1");
    EXPECT_TRUE(main->control_panel()->digital_section()->isVisible());
    EXPECT_TRUE(main->panel_view()->hasKeyboardFocus(false));
    key(*main, juce::KeyPress::pageUpKey);
    EXPECT_EQ(selected(), "Slider 1");
    key(*main, juce::KeyPress::homeKey);
    EXPECT_EQ(selected(), "Knob 1");
    key(*main, juce::KeyPress::endKey);
    EXPECT_EQ(selected(), "Button 24");
    // Space goes in too, here into the button's channel.
    key(*main, juce::KeyPress::spaceKey);
    EXPECT_EQ(focused(), "Button MIDI channel");
    EXPECT_TRUE(
        main->control_panel()->digital_editor()->isParentOf(juce::Component::getCurrentlyFocusedComponent()));
    // Escape from a choice box comes back as well.
    key(*main, juce::KeyPress::tabKey);
    ASSERT_EQ(focused(), "Button message type");
    key(*main, juce::KeyPress::escapeKey);
    EXPECT_TRUE(main->panel_view()->hasKeyboardFocus(false));
}

// The ring shows around the selected control while the keyboard moves the
// focus, and goes with the next click: a user of the mouse never sees it.
TEST_F(Keyboard, TheFocusRingShowsOnlyForTheKeyboard)
{
    key(*main, juce::KeyPress::upKey);
    ASSERT_EQ(selected(), "Knob 3");
    const auto area = main->panel_view()->selected()->image_rectangle().expanded(3);
    const auto pink_in = [&](const juce::Image& shot)
    {
        int pink = 0;
        for (int x = area.getX(); x < area.getRight(); ++x)
            for (const int y : {area.getY(), area.getY() + 1, area.getBottom() - 2, area.getBottom() - 1})
                if (shot.getPixelAt(x, y) == PINK_COLOUR)
                    ++pink;
        return pink;
    };
    auto& picture = *main->panel_view();
    EXPECT_TRUE(FocusRing::shown());
    EXPECT_GT(pink_in(picture.createComponentSnapshot(picture.getLocalBounds())), area.getWidth());

    // A click between the controls gives the picture the focus, without a ring.
    click_at(picture, {5, 5});
    EXPECT_FALSE(FocusRing::shown());
    EXPECT_TRUE(picture.hasKeyboardFocus(false));
    EXPECT_EQ(pink_in(picture.createComponentSnapshot(picture.getLocalBounds())), 0);

    // A button reached by Tab wears the ring; clicked, it does not.
    for (int i = 0; i < 20 && focused() != "ABOUT"; ++i)
        key(*main, juce::KeyPress::tabKey);
    ASSERT_EQ(focused(), "ABOUT");
    auto* button = dynamic_cast<juce::Button*>(juce::Component::getCurrentlyFocusedComponent());
    const auto ring = [button]
    {
        const auto shot = button->createComponentSnapshot(button->getLocalBounds());
        return shot.getPixelAt(button->getWidth() / 2, 1) == PINK_COLOUR;
    };
    EXPECT_TRUE(ring());
    FocusRing::mouse_pressed();
    EXPECT_FALSE(ring());
}

// The send question takes Return at once, even when the mouse began Send to
// ZELTA: its first button, Send, has the focus from the moment it shows.
TEST_F(Keyboard, TheSendQuestionTakesReturnAtOnce)
{
    controller->set_current(Kind::ANALOG, 9, {3, connection_test::CC_BYTE, 33, 0, 127});
    FocusRing::mouse_pressed();
    main->device_commands().send_all();
    ASSERT_TRUE(pump_until([this] { return main->device_commands().dialog()->isVisible(); }, 120000));
    key(*main, juce::KeyPress::returnKey);
    EXPECT_FALSE(main->device_commands().dialog()->isVisible());
    // Sent: the controller holds the editor's value again.
    EXPECT_TRUE(pump_until(
        [this]
        {
            return controller->current(Kind::ANALOG, 9).number ==
                   main->editor_session().configuration().analog(9)->number();
        },
        120000));
}

// A dialog keeps the keyboard in it: the send question takes the focus when the
// keyboard is in use, Tab goes round its two buttons, Escape answers no.
TEST_F(Keyboard, DialogsKeepTheKeyboardAndTakeEscape)
{
    controller->set_current(Kind::ANALOG, 9, {3, connection_test::CC_BYTE, 33, 0, 127});
    main->device_commands().send_all();
    ASSERT_TRUE(pump_until([this] { return main->device_commands().dialog()->isVisible(); }, 120000));
    ASSERT_TRUE(main->device_commands().dialog()->hasKeyboardFocus(true));
    const auto first = focused();
    const auto second = focus_after(*main, juce::KeyPress::tabKey);
    EXPECT_NE(first, second);
    EXPECT_EQ(focus_after(*main, juce::KeyPress::tabKey), first);
    key(*main, juce::KeyPress::escapeKey);
    EXPECT_FALSE(main->device_commands().dialog()->isVisible());
    // Nothing was sent: the controller keeps its own.
    EXPECT_EQ(controller->current(Kind::ANALOG, 9).number, 33);
    // The focus is back on the window's picture.
    EXPECT_TRUE(pump_until([this] { return main->panel_view()->hasKeyboardFocus(false); }));

    // The about box closes with Return.
    main->about_box().show();
    ASSERT_TRUE(main->about_box().component()->isVisible());
    EXPECT_TRUE(main->about_box().box()->hasKeyboardFocus(false));
    key(*main, juce::KeyPress::returnKey);
    EXPECT_FALSE(main->about_box().component()->isVisible());

    // The bulk edits' dialog closes with Escape from its choice of controls too.
    main->bulk_edits().show();
    ASSERT_TRUE(main->bulk_edits().component()->isVisible());
    key(*main, juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier);
    EXPECT_TRUE(main->bulk_edits().component()->hasKeyboardFocus(true));
    key(*main, juce::KeyPress::escapeKey);
    EXPECT_FALSE(main->bulk_edits().component()->isVisible());
}
