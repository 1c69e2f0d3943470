/*
 * Checks that a MonitorEditor puts a message's details into its labels and that its activity lamp
 * lights and goes out again. Texts are read from the child labels, the lamp from pixels of a
 * snapshot.
 */
#include "UiTestSupport.h"

#include "chrome/Palette.h"
#include "views/MonitorEditor.h"

#include <gtest/gtest.h>

using namespace ui_test;

namespace
{
// Keeps the order of the children, so index 0 is the control's name, 2 the channel and 4 the
// message type.
juce::StringArray texts(MonitorEditor& monitor)
{
    juce::StringArray result;
    for (auto* child : monitor.getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child))
            result.add(label->getText());
    return result;
}
} // namespace

TEST(MonitorEditor, ShowsTheLastMessage)
{
    MonitorEditor monitor;
    EXPECT_EQ(monitor.getWidth(), 146);
    EXPECT_EQ(monitor.getHeight(), 79);
    EXPECT_EQ(texts(monitor),
              juce::StringArray("", "MIDI CHANNEL", "", "MESSAGE TYPE", "", "CONTROL ID", "", "VALUE", ""));

    monitor.set("KNOB 6", 1, CC, 20, 64);
    EXPECT_EQ(texts(monitor), juce::StringArray("KNOB 6", "MIDI CHANNEL", "1", "MESSAGE TYPE", "CC",
                                                "CONTROL ID", "20", "VALUE", "64"));
    monitor.set("BUTTON 3", 16, NOTE, 36, 127);
    EXPECT_EQ(texts(monitor)[4], "NOTE");
    EXPECT_EQ(texts(monitor)[2], "16");

    // Activity alone leaves the texts as they were.
    monitor.set_activity(true);
    EXPECT_EQ(texts(monitor)[0], "BUTTON 3");
}

TEST(MonitorEditor, LampLightsThenGoesOut)
{
    MonitorEditor monitor;
    auto image = monitor.createComponentSnapshot(monitor.getLocalBounds());
    EXPECT_NE(image.getPixelAt(141, 4), GREEN_COLOUR);

    monitor.set_activity(true);
    EXPECT_TRUE(monitor.activity());
    image = monitor.createComponentSnapshot(monitor.getLocalBounds());
    // With its corner at (137, 0) and a size of 9, the circle has its middle pixel at (141, 4); x
    // = 135 lies just left of it.
    EXPECT_EQ(image.getPixelAt(141, 4), GREEN_COLOUR); // the circle (137, 0, 9, 9)
    EXPECT_NE(image.getPixelAt(135, 4), GREEN_COLOUR);

    // Nothing here switches the lamp off, so it has to go out by itself while the test waits.
    EXPECT_TRUE(pump_until([&] { return !monitor.activity(); }, 3000));
    image = monitor.createComponentSnapshot(monitor.getLocalBounds());
    EXPECT_NE(image.getPixelAt(141, 4), GREEN_COLOUR);

    monitor.set_activity(true);
    monitor.set_activity(false);
    EXPECT_FALSE(monitor.activity());
}
