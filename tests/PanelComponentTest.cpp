#include "UiTestSupport.h"

#include "app/MainComponent.h"

#include <gtest/gtest.h>

using namespace ui_test;

namespace
{
// The monitor's texts: name, then caption and value of each row.
juce::StringArray monitor_texts(PanelComponent& panel)
{
    juce::StringArray result;
    for (auto* child : panel.monitor_editor()->getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child))
            result.add(label->getText());
    return result;
}

juce::String title(juce::Component& editor)
{
    return find<juce::Label>(editor, "")->getText();
}
} // namespace

TEST(PanelComponent, SectionsShareTheWidthInFixedProportions)
{
    PanelComponent panel;
    panel.setSize(1100, 170);
    // The analog and digital sections share one place, as only one of them shows at a time.
    // Margins are 6 and gaps 12: the first section ends at 6 + 303 = 309 and the next starts at
    // 321, while the last ends at 906 + 188 = 1094, which is 6 short of 1100.
    const juce::Rectangle<int> expected[]{
        {6, 6, 303, 158}, {6, 6, 303, 158}, {321, 6, 273, 158}, {606, 6, 288, 158}, {906, 6, 188, 158}};
    ASSERT_EQ(panel.getNumChildComponents(), 5);
    EXPECT_EQ(panel.analog_section()->getBounds(), expected[0]);
    EXPECT_EQ(panel.digital_section()->getBounds(), expected[1]);
    // These sections are reached by child index, so the order in which the panel adds its children
    // matters here.
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(panel.getChildComponent(i)->getBounds(), expected[i]) << i;
    EXPECT_TRUE(panel.analog_section()->isVisible());
    EXPECT_FALSE(panel.digital_section()->isVisible());
}

TEST(PanelComponent, SelectingOnThePictureOpensTheMatchingEditor)
{
    MainComponent main;
    main.setSize(1112, 626);
    Host host(main, 1112, 626);
    auto* panel = main.control_panel();
    auto* model = &main.editor_session().configuration();

    // At start the first analog control is open.
    EXPECT_TRUE(panel->analog_section()->isVisible());
    EXPECT_EQ(title(*panel->analog_editor()), "SLIDER 1");
    EXPECT_EQ(model->analog(0)->current_listener(), panel->analog_editor());

    // While the connect prompt covers the window, clicks do not reach the picture.
    click_at(main, {700 + 6, 120 + 6}); // "Button 7"
    EXPECT_TRUE(panel->analog_section()->isVisible());
    main.connection_prompt().dialog()->setVisible(false);

    // "Button 7" on the picture: the button and the LED under it.
    click_at(main, {700 + 6, 120 + 6});
    EXPECT_FALSE(panel->analog_section()->isVisible());
    EXPECT_TRUE(panel->digital_section()->isVisible());
    EXPECT_EQ(title(*panel->digital_editor()), "BUTTON 7");
    EXPECT_EQ(title(*panel->led_editor()), "LED 7");
    EXPECT_EQ(model->digital(6)->current_listener(), panel->digital_editor());
    EXPECT_EQ(model->led(6)->current_listener(), panel->led_editor());
    EXPECT_TRUE(panel->digital_editor()->isParentOf(juce::Component::getCurrentlyFocusedComponent()));

    // A knob again: the analog section is back, the button section only hidden.
    click_at(main, {150 + 6, 195 + 6}); // "Knob 6"
    EXPECT_TRUE(panel->analog_section()->isVisible());
    EXPECT_FALSE(panel->digital_section()->isVisible());
    EXPECT_EQ(panel->digital_section()->getParentComponent(), panel);
    EXPECT_EQ(title(*panel->analog_editor()), "KNOB 6");
    EXPECT_EQ(model->analog(5)->current_listener(), panel->analog_editor());
}

TEST(PanelComponent, IncomingMessagesReachTheMonitorUnderTheControlsName)
{
    MainComponent main;
    auto* panel = main.control_panel();
    auto* model = &main.editor_session().configuration();
    model->analog(5)->set_number(20);  // "Knob 6"
    model->digital(3)->set_mode(NOTE); // "Button 4"
    model->digital(3)->set_number(36);
    model->digital(3)->set_on_value(100);
    model->digital(9)->set_number(20); // shares channel and number with Knob 6
    model->digital(9)->set_on_value(64);

    const juce::StringArray empty{"", "MIDI CHANNEL", "", "MESSAGE TYPE", "", "CONTROL ID", "", "VALUE", ""};
    EXPECT_EQ(monitor_texts(*panel), empty);

    main.live_picture().on_note_off(1, 36, 0);
    EXPECT_EQ(monitor_texts(*panel), empty);
    EXPECT_TRUE(panel->monitor_editor()->activity());
    panel->set_activity(false);

    // Analog controls are tried first.
    main.live_picture().on_cc(1, 20, 64);
    EXPECT_EQ(monitor_texts(*panel), juce::StringArray("KNOB 6", "MIDI CHANNEL", "1", "MESSAGE TYPE", "CC",
                                                       "CONTROL ID", "20", "VALUE", "64"));
    EXPECT_TRUE(panel->monitor_editor()->activity());

    main.live_picture().on_note_on(1, 36, 100);
    EXPECT_EQ(monitor_texts(*panel), juce::StringArray("BUTTON 4", "MIDI CHANNEL", "1", "MESSAGE TYPE",
                                                       "NOTE", "CONTROL ID", "36", "VALUE", "100"));

    // No match: the texts stay, the lamp still lights.
    panel->set_activity(false);
    main.live_picture().on_cc(2, 20, 64);
    main.live_picture().on_note_on(1, 36, 99);
    EXPECT_EQ(monitor_texts(*panel)[0], "BUTTON 4");
    EXPECT_TRUE(panel->monitor_editor()->activity());
}
