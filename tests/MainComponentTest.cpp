#include "app/LivePicture.h"
#include "app/MainWindow.h"
#include "chrome/Commands.h"
#include "chrome/Palette.h"
#include "device/SystemMIDIPorts.h"
#include "layout/ControlList.h"

#include <gtest/gtest.h>

TEST(MainWindow, FixedContentAreaWithTheDarkBackground)
{
    MainWindow window;
    auto* content = window.main_component();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(window.getName(), "ZELTA Editor");
    EXPECT_FALSE(window.isResizable());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(content->getWidth(), 1112);
    EXPECT_EQ(content->getHeight(), 626);
    EXPECT_EQ(window.getContentComponent(), content);

    // At start the connect prompt covers the whole window.
    EXPECT_TRUE(content->connection_prompt().dialog()->isVisible());
    EXPECT_EQ(content->connection_prompt().dialog()->getBounds(), content->getLocalBounds());

    // Beneath it, the panel picture at (6, 6) and the control panel below, in a
    // dark margin.
    content->connection_prompt().dialog()->setVisible(false);
    auto* editor = content->panel_view();
    EXPECT_EQ(editor->getBounds(), juce::Rectangle<int>(6, 6, 1100, 438));
    EXPECT_EQ(editor->getParentComponent(), content);
    EXPECT_EQ(content->control_panel()->getBounds(), juce::Rectangle<int>(6, 450, 1100, 170));
    const auto image = content->createComponentSnapshot(content->getLocalBounds());
    for (const auto& p : {juce::Point<int>(0, 0), juce::Point<int>(5, 313), juce::Point<int>(1106, 313),
                          juce::Point<int>(556, 5), juce::Point<int>(556, 444), juce::Point<int>(1111, 625)})
        EXPECT_EQ(image.getPixelAt(p.x, p.y), DARK_COLOUR) << p.toString();
    EXPECT_EQ(image.getPixelAt(7, 7), juce::Colour(225, 226, 226));

    window.start();
    EXPECT_TRUE(window.isVisible());
    window.stop();
    EXPECT_FALSE(window.isVisible());
}

TEST(MainComponent, OwnsAModelThatReportsToIt)
{
    MainComponent component;
    auto* model = &component.editor_session().configuration();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->analog(34)->index(), 34);
    EXPECT_EQ(model->led(23)->index(), 23);
}

TEST(MainComponent, StartsWithTheFirstAnalogControlSelected)
{
    MainComponent component;
    ASSERT_NE(component.panel_view()->selected(), nullptr);
    EXPECT_EQ(component.panel_view()->selected()->name(), "Slider 1");
}

TEST(MainComponent, CaptionShowsThenFades)
{
    MainComponent component;
    auto* editor = component.panel_view();
    component.status_caption().show("Saved!");
    EXPECT_TRUE(component.status_caption().running());
    EXPECT_EQ(editor->caption(), "Saved!");
    EXPECT_EQ(editor->caption_alpha(), 1.0f);

    // alpha after each tick: full for 20 ticks, then down in sevenths
    const float expected[]{1, 1, 1, 1, 1, 1, 1,        1,        1,        1,        1,        1,        1, 1,
                           1, 1, 1, 1, 1, 1, 6 / 7.0f, 5 / 7.0f, 4 / 7.0f, 3 / 7.0f, 2 / 7.0f, 1 / 7.0f, 0};
    for (int tick = 1; tick <= 27; ++tick)
    {
        component.status_caption().tick();
        EXPECT_NEAR(editor->caption_alpha(), expected[tick - 1], 1e-6) << tick;
        EXPECT_EQ(editor->caption(), "Saved!") << tick;
        EXPECT_TRUE(component.status_caption().running()) << tick;
    }
    component.status_caption().tick(); // tick 28 clears it
    EXPECT_TRUE(editor->caption().isEmpty());
    EXPECT_EQ(editor->caption_alpha(), 0.0f);
    EXPECT_FALSE(component.status_caption().running());
}

TEST(MainComponent, NewCaptionRestartsAtFullOpacity)
{
    MainComponent component;
    auto* editor = component.panel_view();
    component.status_caption().show("Saved!");
    for (int tick = 0; tick < 24; ++tick)
        component.status_caption().tick();
    ASSERT_LT(editor->caption_alpha(), 1.0f);

    component.status_caption().show("Connected!");
    EXPECT_EQ(editor->caption(), "Connected!");
    EXPECT_EQ(editor->caption_alpha(), 1.0f);
    for (int tick = 0; tick < 20; ++tick)
        component.status_caption().tick();
    EXPECT_EQ(editor->caption_alpha(), 1.0f);
    for (int tick = 0; tick < 8; ++tick)
        component.status_caption().tick();
    EXPECT_FALSE(component.status_caption().running());
}

TEST(MainComponent, CaptionTimerRunsOnTheMessageLoop)
{
    MainComponent component;
    component.status_caption().show("Connected!");
    // 2.8 seconds of real ticks clear the caption and stop the timer.
    const auto deadline = juce::Time::getMillisecondCounter() + 6000;
    while (component.status_caption().running() && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_FALSE(component.status_caption().running());
    EXPECT_TRUE(component.panel_view()->caption().isEmpty());
}

// A failure stays at full opacity in its pink form for 7.2 seconds and fades over
// the rest of its eight; any command given through the command manager ends it
// at once, while a success goes on to its own end. Any caption replaces it.
TEST(MainComponent, AFailureStaysUntilTheNextCommandOrEightSeconds)
{
    MainWindow window; // registers the commands, with the main component as their target
    auto& component = *window.main_component();
    auto& caption = component.status_caption();
    auto* picture = component.panel_view();
    const juce::String failed = "live-set.zelta could not be saved: the folder cannot be written";

    caption.show_failure(failed);
    EXPECT_TRUE(picture->caption_failure());
    EXPECT_TRUE(caption.failure());
    for (int tick = 1; tick <= 72; ++tick)
    {
        caption.tick();
        ASSERT_EQ(picture->caption_alpha(), 1.0f) << tick;
    }
    for (int tick = 73; tick <= 79; ++tick)
    {
        caption.tick();
        EXPECT_NEAR(picture->caption_alpha(), (float)(79 - tick) / 7.0f, 1e-6) << tick;
        EXPECT_EQ(picture->caption(), failed);
        EXPECT_TRUE(picture->caption_failure());
    }
    caption.tick();
    EXPECT_TRUE(picture->caption().isEmpty());
    EXPECT_FALSE(caption.running());

    // A command given: ABOUT, by the manager as menus, keys and buttons do.
    struct Case
    {
        const char* what;
        bool failure;
        bool command;
        bool shows_after;
    };
    const Case cases[] = {
        {"a failure, then a command", true, true, false},
        {"a failure, no command", true, false, true},
        {"a success, then a command", false, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.failure)
            caption.show_failure(failed);
        else
            caption.show("The configuration file was saved successfully");
        for (int tick = 0; tick < 10; ++tick)
            caption.tick();
        if (c.command)
        {
            ASSERT_TRUE(get_command_manager()->invokeDirectly(ABOUT_COMMAND, false));
        }
        EXPECT_EQ(picture->caption().isNotEmpty(), c.shows_after);
        EXPECT_EQ(caption.running(), c.shows_after);
        component.about_box().component()->setVisible(false);
    }

    // A new caption of either form takes the place of a failure.
    caption.show_failure(failed);
    caption.show("Connected!");
    EXPECT_FALSE(picture->caption_failure());
    for (int tick = 0; tick < 28; ++tick)
        caption.tick();
    EXPECT_FALSE(caption.running());
    caption.show_failure(failed);
    caption.show_progress("Reading settings... 1 of 83", 0.1f);
    EXPECT_FALSE(picture->caption_failure());
}

// A caption taken away stays away: its fade does not bring it back.
TEST(StatusCaption, ACaptionTakenAwayDoesNotFadeBackIn)
{
    EditorComponent picture(nullptr);
    Announcer announcer;
    StatusCaption caption(picture, announcer);
    caption.show("Saved!");
    caption.clear();
    EXPECT_FALSE(caption.running());
    EXPECT_TRUE(picture.caption().isEmpty());
}

// The controller's messages move the picture, without a window around it. With
// Follow Hardware the control moved is selected, but not while a dialog is up;
// the choice is kept in the port memory.
TEST(LivePicture, MovesThePictureAndFollowsTheHardwareUnlessADialogIsUp)
{
    EditorSession session(std::make_shared<SystemMIDIPorts>());
    EditorComponent picture(nullptr);
    PanelComponent panel;
    Announcer announcer;
    StatusCaption caption(picture, announcer);
    bool dialog = false;
    LivePicture live(session, picture, panel, caption, [&] { return dialog; });
    auto& model = session.configuration();
    model.analog(5)->set_number(20);  // "Knob 6"
    model.digital(3)->set_mode(NOTE); // "Button 4"
    model.digital(3)->set_number(36);
    model.digital(3)->set_on_value(100);
    const auto& layout = ControlList::get();
    const auto* slider_1 = layout.find_analog(0);
    const auto* knob_6 = layout.find_analog(5);
    const auto* button_4 = layout.find_digital(3);
    picture.select_analog(0);

    live.on_cc(1, 20, 127);
    EXPECT_FLOAT_EQ(picture.position(knob_6), 1.0f);
    EXPECT_EQ(picture.selected(), slider_1) << "selected without Follow Hardware";

    PortMemory memory;
    live.remember_in(memory);
    live.set_follow_hardware(true);
    EXPECT_TRUE(memory.follow_hardware());
    dialog = true;
    live.on_note_on(1, 36, 100);
    EXPECT_TRUE(picture.lit(button_4));
    EXPECT_EQ(picture.selected(), slider_1) << "selected under a dialog";

    dialog = false;
    live.on_note_off(1, 36, 0);
    EXPECT_FALSE(picture.lit(button_4));
    EXPECT_EQ(picture.selected(), button_4);
    live.on_cc(1, 20, 0);
    EXPECT_FLOAT_EQ(picture.position(knob_6), 0.0f);
    EXPECT_EQ(picture.selected(), knob_6);
}
