#include "UiTestSupport.h"

#include "chrome/CustomLookAndFeel.h"
#include "chrome/Palette.h"
#include "views/SelectionBox.h"
#include "views/TextEditor.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ui_test;

namespace
{
struct Reports : SelectionListener
{
    std::vector<int> selections;
    int returns = 0;
    void on_selection(const SelectionBox&, int index) override { selections.push_back(index); }
    void on_return(const SelectionBox&) override { ++returns; }
};

// A box with the given choices, in a window, reporting to a recorder.
struct Fixture
{
    Reports reports;
    SelectionBox box;
    Host host{box};

    explicit Fixture(std::initializer_list<const char*> choices)
    {
        box.setBounds(10, 10, 35, 13);
        for (auto* c : choices)
            box.add_choice(c);
        box.set_listener(&reports);
    }

    juce::Image render() { return box.createComponentSnapshot(box.getLocalBounds()); }
};

// Antialiased text has few pure black pixels: look for dark ones.
bool has_text(const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getBrightness() < 0.4f)
                return true;
    return false;
}
} // namespace

TEST(SelectionBox, AddingChoicesShowsTheFirstWithoutAReport)
{
    Fixture f{"OFF", "ON"};
    EXPECT_TRUE(f.reports.selections.empty());
    EXPECT_EQ(f.box.add_choice("MAYBE"), 2);
    EXPECT_TRUE(f.reports.selections.empty());

    f.box.set_selected(0);
    EXPECT_TRUE(f.reports.selections.empty());
    f.box.set_selected(2);
    EXPECT_EQ(f.reports.selections, std::vector<int>{2});
}

TEST(SelectionBox, KeysAndClicksStepThroughTheChoices)
{
    struct Case
    {
        int key;
        juce::ModifierKeys modifiers;
        bool used;
        std::vector<int> reported;
        int returns;
    };
    const auto shift = juce::ModifierKeys(juce::ModifierKeys::shiftModifier);
    const Case cases[]{
        {juce::KeyPress::spaceKey, {}, true, {1}, 0},
        {juce::KeyPress::rightKey, {}, true, {1}, 0},
        {juce::KeyPress::downKey, {}, true, {1}, 0},
        {juce::KeyPress::leftKey, {}, true, {2}, 0}, // wraps from the first to the last
        {juce::KeyPress::upKey, {}, true, {2}, 0},
        {juce::KeyPress::returnKey, {}, true, {}, 1},
        {juce::KeyPress::returnKey, shift, false, {}, 0},
        {juce::KeyPress::spaceKey, juce::ModifierKeys(juce::ModifierKeys::ctrlModifier), false, {}, 0},
        {juce::KeyPress::tabKey, {}, false, {}, 0},
        {juce::KeyPress::escapeKey, {}, false, {}, 0},
        {'a', {}, false, {}, 0},
    };
    for (const auto& c : cases)
    {
        Fixture f{"A", "B", "C"};
        EXPECT_EQ(f.box.keyPressed(juce::KeyPress(c.key, c.modifiers, 0)), c.used) << c.key;
        EXPECT_EQ(f.reports.selections, c.reported) << c.key;
        EXPECT_EQ(f.reports.returns, c.returns) << c.key;
    }

    // Clicks cycle and wrap, and take the focus.
    Fixture f{"OFF", "ON"};
    click(f.box);
    click(f.box);
    click(f.box);
    EXPECT_EQ(f.reports.selections, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(juce::Component::getCurrentlyFocusedComponent(), &f.box);
}

TEST(SelectionBox, BoxesWithoutASecondChoiceNeverReport)
{
    for (auto choices : {std::initializer_list<const char*>{}, std::initializer_list<const char*>{"ONLY"}})
    {
        Fixture f{choices};
        for (int key : {juce::KeyPress::spaceKey, juce::KeyPress::leftKey, juce::KeyPress::downKey})
            EXPECT_TRUE(f.box.keyPressed(juce::KeyPress(key)));
        click(f.box);
        EXPECT_TRUE(f.reports.selections.empty());
    }

    // An empty box paints only its white field.
    Fixture f{};
    const auto image = f.render();
    EXPECT_FALSE(has_text(image));
    EXPECT_EQ(image.getPixelAt(0, 0), WHITE_COLOUR);
}

TEST(SelectionBox, PaintsTheChoiceAndAFocusFrame)
{
    Fixture f{"CC"};
    auto image = f.render();
    EXPECT_EQ(image.getPixelAt(0, 0), WHITE_COLOUR);
    EXPECT_EQ(image.getPixelAt(34, 12), WHITE_COLOUR);
    EXPECT_TRUE(has_text(image));

    f.box.grabKeyboardFocus();
    image = f.render();
    for (auto p :
         {juce::Point<int>(0, 0), juce::Point<int>(34, 0), juce::Point<int>(0, 12), juce::Point<int>(34, 12)})
        EXPECT_EQ(image.getPixelAt(p.x, p.y), GREEN_COLOUR) << p.toString();

    f.host.focus_elsewhere();
    EXPECT_EQ(f.render().getPixelAt(0, 0), WHITE_COLOUR);
}

TEST(TextEditor, StartsEmptyInTheStandardFont)
{
    TextEditor field;
    EXPECT_TRUE(field.getText().isEmpty());
    EXPECT_TRUE(field.getName().isEmpty());
    EXPECT_EQ(field.getPasswordCharacter(), 0);
    EXPECT_EQ(field.getFont().getHeight(), CustomLookAndFeel::getFont().getHeight());
}
