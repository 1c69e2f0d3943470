/*
 * Checks the control layout from two sides. The embedded layout, reached through
 * ControlList::get(), is compared with fixed ids, names, rectangles and reading order, while the
 * reader is given short XML texts, good and bad, on lists of its own. Analog controls, buttons and
 * LEDs are numbered separately, so the same id can name one control of each kind, and a next id
 * stays within its kind. Tables of cases run through one loop, mostly with the row's id or text
 * added to a failure message to tell which row broke.
 */
#include "layout/ControlList.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using R = juce::Rectangle<int>;

// A layout text with the given controls inside a root element.
juce::String layout(const juce::String& controls)
{
    return "<Controls>" + controls + "</Controls>";
}

// The smallest knob the tests need. Edges 1 to 11 and 2 to 12 give a 10 by 10 picture, with the
// indicator at its middle point (6, 7).
const char* const KNOB_XML =
    "<Knob id=\"0\" next=\"1\" name=\"K\"><ImageRegion xmin=\"1\" ymin=\"2\" xmax=\"11\" "
    "ymax=\"12\"/><Position x=\"6\" y=\"7\"/></Knob>";
} // namespace

TEST(ControlList, EmbeddedLayoutHoldsEveryControl)
{
    const auto& list = ControlList::get();
    // A wrong count ends the test at once, as the rows below rely on these ids being there.
    ASSERT_EQ(list.analog_count(), 35);
    ASSERT_EQ(list.digital_count(), 24);
    ASSERT_EQ(list.led_count(), 24);

    struct Row
    {
        int id;
        ControlType type;
        const char* name;
        int next;
        R image;
        R position;
    };
    // A knob's position is a bare point, 0 by 0. A slider's is a track with length in one
    // direction: Slider 1 runs 124 down from y 253, Cross Fader 126 to the right from x 798. Ids
    // follow neither the names nor the reading order: Knob 1 has id 3 and leads to id 2.
    const Row analogs[]{
        {0, SLIDER, "Slider 1", 7, {26, 248, 59, 135}, {78, 253, 0, 124}},
        {3, KNOB, "Knob 1", 2, {48, 27, 65, 65}, {78, 59, 0, 0}},
        {5, KNOB, "Knob 6", 4, {120, 163, 66, 66}, {150, 195, 0, 0}},
        {20, SLIDER, "Slider 6", 28, {390, 248, 56, 135}, {440, 253, 0, 124}},
        {24, KNOB, "Knob 23", 33, {505, 299, 65, 65}, {535, 331, 0, 0}},
        {33, KNOB, "Knob 24", 32, {578, 28, 65, 66}, {608, 60, 0, 0}},
        {34, SLIDER, "Cross Fader", 3, {796, 299, 129, 61}, {798, 330, 126, 0}},
    };
    for (const auto& row : analogs)
    {
        const auto* c = list.find_analog(row.id);
        ASSERT_NE(c, nullptr) << row.id;
        EXPECT_EQ(c->type(), row.type) << row.id;
        EXPECT_EQ(c->name(), row.name) << row.id;
        EXPECT_EQ(c->next_id(), row.next) << row.id;
        EXPECT_EQ(c->image_rectangle(), row.image) << row.id;
        EXPECT_EQ(c->display_position(), row.position) << row.id;
    }

    // Here names and ids do run together: Button n has id n - 1 and leads to the next id, and
    // Button 24 leads back to 0. The positions stay empty, since a button has no indicator that
    // moves.
    const Row buttons[]{
        {0, BUTTON, "Button 1", 1, {677, 37, 45, 46}, {}},
        {11, BUTTON, "Button 12", 12, {991, 100, 46, 47}, {}},
        {22, BUTTON, "Button 23", 23, {929, 226, 46, 45}, {}},
        {23, BUTTON, "Button 24", 0, {991, 226, 46, 45}, {}},
    };
    for (const auto& row : buttons)
    {
        const auto* c = list.find_digital(row.id);
        ASSERT_NE(c, nullptr) << row.id;
        EXPECT_EQ(c->type(), BUTTON);
        EXPECT_EQ(c->name(), row.name);
        EXPECT_EQ(c->next_id(), row.next);
        EXPECT_EQ(c->image_rectangle(), row.image);
        EXPECT_EQ(c->display_position(), R());
    }

    // LED n shares button n's rectangle and follows it in order.
    for (int n = 0; n < 24; ++n)
    {
        const auto* led = list.find_led(n);
        ASSERT_NE(led, nullptr);
        EXPECT_EQ(led->type(), LED);
        // Names count from 1 and ids from 0, so id 23 is LED 24. The remainder below turns its
        // next id, 24, into 0.
        EXPECT_EQ(led->name(), "LED " + juce::String(n + 1));
        EXPECT_EQ(led->next_id(), (n + 1) % 24);
        // Because the two rectangles are equal, a point inside them fits both controls.
        // FindsByPosition checks that the button is the one returned.
        EXPECT_EQ(led->image_rectangle(), list.find_digital(n)->image_rectangle());
        EXPECT_EQ(led->display_position(), R());
    }
}

TEST(ControlList, EmbeddedLayoutIsInListOrderWithKnobsAndSliderTracks)
{
    const auto& list = ControlList::get();
    int knobs = 0;
    for (int i = 0; i < list.analog_count(); ++i)
    {
        const auto* c = list.find_analog(i);
        ASSERT_NE(c, nullptr);
        // With the lookup succeeding for each index below the count, the ids run from 0 without a
        // gap.
        EXPECT_EQ(c->id(), i);
        // For a knob this rectangle has no area. The containment check at the end of the loop
        // compares edges, so a bare point needs no special case there.
        const auto pos = c->display_position();
        if (c->type() == KNOB)
        {
            ++knobs;
            EXPECT_EQ(pos.getWidth(), 0);
            EXPECT_EQ(pos.getHeight(), 0);
        }
        else
        {
            // Exactly one side may be zero. A point (both zero) and a box (neither zero) both
            // fail, as a slider moves along a line.
            EXPECT_TRUE((pos.getWidth() == 0) != (pos.getHeight() == 0)) << c->name();
        }
        // Every indicator lies inside its control's picture rectangle.
        EXPECT_TRUE(c->image_rectangle().expanded(1).contains(pos)) << c->name();
    }
    // Of the 35 analog controls this leaves 7 sliders, the Cross Fader among them.
    EXPECT_EQ(knobs, 28);
}

TEST(ControlList, ReadingOrderVisitsEveryControlOnce)
{
    const auto& list = ControlList::get();
    juce::StringArray order;
    int id = list.find_analog(3)->id(); // Knob 1
    // One step for each analog control, following next ids from Knob 1. If they form a single
    // ring, the last step leads back to the start.
    for (int step = 0; step < 35; ++step)
    {
        order.add(list.find_analog(id)->name());
        id = list.find_analog(id)->next_id();
    }
    // Being back at id 3 is not enough: a ring of 7 controls walked five times would end there
    // too. The 35 different names rule that out.
    EXPECT_EQ(id, 3);
    EXPECT_EQ(std::set<juce::String>(order.begin(), order.end()).size(), 35u);
    // The order goes by groups of three knobs and the slider that belongs after them, not by kind.
    const juce::StringArray start{"Knob 1", "Knob 2", "Knob 3", "Slider 1",
                                  "Knob 4", "Knob 5", "Knob 6", "Slider 2"};
    for (int i = 0; i < start.size(); ++i)
        EXPECT_EQ(order[i], start[i]);
    // Six such groups of four fill places 0 to 23, so the sixth ends with Knob 18 at 22 and Slider
    // 6 at 23. The ten remaining knobs take 24 to 33, and the Cross Fader is last.
    EXPECT_EQ(order[22], "Knob 18");
    EXPECT_EQ(order[23], "Slider 6");
    EXPECT_EQ(order[24], "Knob 19");
    EXPECT_EQ(order[33], "Knob 28");
    EXPECT_EQ(order[34], "Cross Fader");
}

TEST(ControlList, FindsByPosition)
{
    const auto& list = ControlList::get();
    struct Case
    {
        juce::Point<int> p;
        const char* expected; // nullptr: nothing
    };
    // Knob 1 starts at (48, 27) and is 65 by 65, so it covers x 48 to 112 and y 27 to 91. The
    // points at 113 and 92 are the first ones outside. In the same way (1036, 270) is the last
    // pixel of Button 24, which starts at (991, 226) and is 46 by 45.
    const Case cases[]{
        {{48, 27}, "Knob 1"},                             // left and top edges are inside
        {{112, 91}, "Knob 1"},      {{113, 27}, nullptr}, // right edge is outside
        {{48, 92}, nullptr},                              // bottom edge is outside
        {{700, 60}, "Button 1"},                          // a button, never the LED under it
        {{1036, 270}, "Button 24"}, {{800, 330}, "Cross Fader"},
        {{30, 300}, "Slider 1"},    {{116, 60}, nullptr}, // between two knobs
        {{1099, 437}, nullptr},     {{-1, -1}, nullptr},
    };
    for (const auto& c : cases)
    {
        const auto* found = list.find(c.p);
        // An expected miss is handled apart because there is no control whose name could be read.
        if (c.expected == nullptr)
        {
            EXPECT_EQ(found, nullptr) << c.p.toString();
        }
        else
        {
            ASSERT_NE(found, nullptr) << c.p.toString();
            EXPECT_EQ(found->name(), c.expected) << c.p.toString();
        }
    }
}

TEST(ControlList, FindsById)
{
    const auto& list = ControlList::get();
    // 35 and 24 are the first ids past the end of their kinds, -1 the first before the start. A
    // miss gives nullptr and not the nearest control, so callers can test for it.
    EXPECT_EQ(list.find_analog(35), nullptr);
    EXPECT_EQ(list.find_analog(-1), nullptr);
    EXPECT_EQ(list.find_digital(24), nullptr);
    EXPECT_EQ(list.find_led(-1), nullptr);
    EXPECT_EQ(list.find_led(24), nullptr);
    EXPECT_EQ(list.find_analog(34)->name(), "Cross Fader");
    EXPECT_EQ(list.find_digital(0)->name(), "Button 1");
    EXPECT_EQ(list.find_led(23)->name(), "LED 24");
}

TEST(ControlList, ReadsPositions)
{
    struct Case
    {
        const char* attributes;
        bool ok;
        R expected;
    };
    // A plain x and y give a point. A min and max pair in place of one of them gives a track, with
    // the length as the difference: 377 - 253 = 124 and 924 - 798 = 126. A missing or negative
    // coordinate makes the read fail.
    const Case cases[]{
        {"x=\"78\" y=\"59\"", true, {78, 59, 0, 0}},
        {"x=\"78\" ymin=\"253\" ymax=\"377\"", true, {78, 253, 0, 124}},
        {"y=\"330\" xmin=\"798\" xmax=\"924\"", true, {798, 330, 126, 0}},
        {"x=\"78\"", false, {}},
        {"y=\"59\"", false, {}},
        {"x=\"78\" y=\"-2\"", false, {}},
        {"x=\"78\" ymin=\"-5\" ymax=\"9\"", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases)
    {
        const auto e = juce::parseXML(juce::String("<Position ") + c.attributes + "/>");
        // The element is well formed even with no attributes, so parsing must succeed for the
        // failing rows too. Their refusal has to come from read_position.
        ASSERT_NE(e, nullptr);
        R out;
        EXPECT_EQ(ControlList::read_position(e.get(), &out), c.ok) << c.attributes;
        // The output is compared only after success; the test asks nothing of its contents after a
        // failed read.
        if (c.ok)
        {
            EXPECT_EQ(out, c.expected) << c.attributes;
        }
    }
    R out;
    // A missing child element reaches the readers as a null pointer, which has to count as a
    // failed read.
    EXPECT_FALSE(ControlList::read_position(nullptr, &out));
    EXPECT_FALSE(ControlList::read_rectangle(nullptr, &out));
}

TEST(ControlList, ReaderStopsAtTheFirstBadElement)
{
    struct Case
    {
        const char* what;
        juce::String text;
        bool ok;
        // What the list holds after the read. On failure these are the controls read before the
        // bad element, which stay in the list.
        int analogs;
        int buttons;
        int leds;
    };
    const juce::String button =
        "<Button id=\"2\" next=\"3\" name=\"B\"><ImageRegion xmin=\"1\" ymin=\"2\" xmax=\"11\" "
        "ymax=\"12\"/></Button>";
    // Leaves out the next attribute on purpose, for the default checked at the end of this test.
    const juce::String led =
        "<LED id=\"2\" name=\"L\"><ImageRegion xmin=\"1\" ymin=\"2\" xmax=\"11\" ymax=\"12\"/></LED>";
    // Each bad element's place decides the counts. In the row without ymax, the knob before the
    // broken button is kept and the valid LED after it is not read, giving 1, 0, 0. An unknown tag
    // in front of a valid knob leaves the list empty.
    const Case cases[]{
        {"empty root", layout(""), true, 0, 0, 0},
        {"one of each", layout(juce::String(KNOB_XML) + button + led), true, 1, 1, 1},
        {"comments are ignored", layout("<!-- column 1 -->" + juce::String(KNOB_XML)), true, 1, 0, 0},
        {"not XML", "<Controls><Knob", false, 0, 0, 0},
        {"unknown tag before valid controls", layout("<Fader id=\"0\"/>" + juce::String(KNOB_XML)), false, 0,
         0, 0},
        {"ImageRegion without ymax",
         layout(KNOB_XML +
                juce::String("<Button id=\"1\"><ImageRegion xmin=\"1\" ymin=\"2\" xmax=\"3\"/></Button>") +
                led),
         false, 1, 0, 0},
        {"Slider without Position",
         layout(button +
                "<Slider id=\"1\"><ImageRegion xmin=\"1\" ymin=\"2\" xmax=\"3\" ymax=\"4\"/></Slider>"),
         false, 0, 1, 0},
        {"no ImageRegion", layout(button + "<LED id=\"1\"/>"), false, 0, 1, 0},
        {"negative rectangle",
         layout("<LED id=\"1\"><ImageRegion xmin=\"-1\" ymin=\"2\" xmax=\"3\" ymax=\"4\"/></LED>"), false, 0,
         0, 0},
        {"missing id", layout("<LED><ImageRegion xmin=\"1\" ymin=\"2\" xmax=\"3\" ymax=\"4\"/></LED>"), false,
         0, 0, 0},
        {"negative id",
         layout("<LED id=\"-3\"><ImageRegion xmin=\"1\" ymin=\"2\" xmax=\"3\" ymax=\"4\"/></LED>"), false, 0,
         0, 0},
        {"missing next and name are allowed", layout(led), true, 0, 0, 1},
    };
    for (const auto& c : cases)
    {
        // A new list for each case, so that controls from an earlier text cannot add to the
        // counts.
        ControlList list;
        EXPECT_EQ(list.read(c.text), c.ok) << c.what;
        EXPECT_EQ(list.analog_count(), c.analogs) << c.what;
        EXPECT_EQ(list.digital_count(), c.buttons) << c.what;
        EXPECT_EQ(list.led_count(), c.leds) << c.what;
    }

    ControlList list;
    ASSERT_TRUE(list.read(layout(led)));
    // -1 stands for no next control. It cannot be taken for a real one, as the reader refuses
    // negative ids.
    EXPECT_EQ(list.find_led(2)->next_id(), -1);
    // The text gives edges but the rectangle is built from a corner and a size: 11 - 1 and 12 - 2
    // make it 10 by 10.
    EXPECT_EQ(list.find_led(2)->image_rectangle(), R(1, 2, 10, 10));
}
