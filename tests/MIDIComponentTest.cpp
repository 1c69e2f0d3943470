/*
 * Drives the port chooser as a user would, through its own buttons and lists, and checks what its
 * listener is told and how it is laid out. The helpers find the controls among the chooser's
 * direct children, and clicks take effect only once the message loop runs.
 */
#include "chrome/MIDIComponent.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
struct Presses : MIDIComponentListener
{
    int refreshes = 0;
    std::vector<std::pair<int, int>> connects;
    void on_midi_refresh() override { ++refreshes; }
    void on_midi_connect(int input, int output) override { connects.emplace_back(input, output); }
};

// Matches on the visible text, so renaming a button means changing the tests; null if none
// matches.
juce::Button* button(juce::Component& chooser, const juce::String& text)
{
    for (auto* child : chooser.getChildren())
        if (auto* b = dynamic_cast<juce::Button*>(child); b != nullptr && b->getButtonText() == text)
            return b;
    return nullptr;
}

juce::ComboBox* list(juce::Component& chooser, int which)
{
    int seen = 0;
    // The counter advances only for combo boxes, because && stops at a failed cast. With which = 1
    // the first box is passed over and the second returned: 0 is the inputs, 1 the outputs.
    for (auto* child : chooser.getChildren())
        if (auto* box = dynamic_cast<juce::ComboBox*>(child); box != nullptr && seen++ == which)
            return box;
    return nullptr;
}
} // namespace

TEST(MIDIComponent, ConnectReportsTheChosenPositions)
{
    struct Case
    {
        juce::StringArray inputs;
        juce::StringArray outputs;
        int input;
        int output;
        std::pair<int, int> reported;
    };
    // -1 stands for no selection and is reported as it is, even when both lists are empty.
    const Case cases[]{
        {{}, {}, -1, -1, {-1, -1}},
        {{"Midi Through", "ZELTA"}, {"Midi Through", "ZELTA"}, 1, 1, {1, 1}},
        {{"ZELTA"}, {"Midi Through", "ZELTA"}, -1, 1, {-1, 1}},
        {{"ZELTA"}, {"ZELTA"}, 0, -1, {0, -1}},
    };
    for (const auto& c : cases)
    {
        Presses presses;
        MIDIComponent chooser(&presses);
        chooser.set(c.inputs, c.outputs, c.input, c.output);
        EXPECT_EQ(list(chooser, 0)->getNumItems(), c.inputs.size());
        EXPECT_EQ(list(chooser, 1)->getNumItems(), c.outputs.size());
        // Two presses with the same choice must give two reports. triggerClick only posts the
        // click, so the loop below has to run before the reports are counted.
        button(chooser, "CONNECT")->triggerClick();
        button(chooser, "CONNECT")->triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
        // Stops the test here if the count is off, since the lines below index both entries.
        ASSERT_EQ(presses.connects.size(), 2u);
        EXPECT_EQ(presses.connects[0], c.reported);
        EXPECT_EQ(presses.connects[1], c.reported);
        EXPECT_EQ(presses.refreshes, 0);
    }

    // The user's own choice is what CONNECT reports; a new set replaces the lists.
    Presses presses;
    MIDIComponent chooser(&presses);
    chooser.set({"A", "B", "C"}, {"D", "E"}, 0, 0);
    list(chooser, 0)->setSelectedItemIndex(2);
    button(chooser, "CONNECT")->triggerClick();
    // The click must be delivered before the lists are replaced, or it would report a position in
    // the new ones.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    chooser.set({"X"}, {"Y"}, 0, 0);
    EXPECT_EQ(list(chooser, 0)->getItemText(0), "X");
    EXPECT_EQ(list(chooser, 0)->getNumItems(), 1);
    button(chooser, "REFRESH")->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_EQ(presses.refreshes, 1);
    ASSERT_EQ(presses.connects.size(), 1u);
    // The input moved to 2 by hand while the output kept the 0 from set; neither the second set
    // nor REFRESH added a report.
    EXPECT_EQ(presses.connects[0], std::make_pair(2, 0));
}

TEST(MIDIComponent, LayoutDependsOnlyOnTheFont)
{
    Presses presses;
    MIDIComponent chooser(&presses);
    // Measures with the font the look-and-feel gives the first child, which must be a label, so
    // the expected sizes follow the fonts of the machine.
    const auto font =
        chooser.getLookAndFeel().getLabelFont(*dynamic_cast<juce::Label*>(chooser.getChildComponent(0)));
    const int P = font.getStringWidth("?????????????????????????????");
    // The fraction is dropped: a font 14.5 high gives 22.
    const int H = (int)(font.getHeight() + 8.0f);
    const int L = juce::jmax(font.getStringWidth("MIDI INPUT"), font.getStringWidth("MIDI OUTPUT"));
    // Across: 12 + L + 4 + (P + 8) + 12. Down: the second row ends at 2 * H + 8, the buttons start
    // 12 below it, are 30 high and leave 12 under them, which makes 2 * H + 62.
    EXPECT_EQ(chooser.getWidth(), P + L + 12 + 24);
    EXPECT_EQ(chooser.getHeight(), 2 * H + 62);

    // Rows have 12 pixels on each side; the buttons are centred, REFRESH left.
    EXPECT_EQ(list(chooser, 0)->getBounds(), juce::Rectangle<int>(12 + L + 4, 4, P + 8, H));
    EXPECT_EQ(list(chooser, 1)->getBounds(), juce::Rectangle<int>(12 + L + 4, H + 8, P + 8, H));
    // The two buttons take 95 + 4 + 95 = 194, so CONNECT starts 99 to the right of REFRESH.
    const int bx = (chooser.getWidth() - 194) / 2;
    EXPECT_EQ(button(chooser, "REFRESH")->getBounds(), juce::Rectangle<int>(bx, 2 * H + 20, 95, 30));
    EXPECT_EQ(button(chooser, "CONNECT")->getBounds(), juce::Rectangle<int>(bx + 99, 2 * H + 20, 95, 30));

    const auto size = chooser.getBounds();
    // A name too wide for its list must not resize the chooser.
    chooser.set({"A very long port name that is wider than the list"}, {}, 0, -1);
    EXPECT_EQ(chooser.getBounds(), size);
}
