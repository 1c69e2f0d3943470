#include "views/EditorComponent.h"
#include "Drawing.h"
#include "chrome/Palette.h"
#include "layout/ControlList.h"
#include "resources/Resource.h"
#include "views/NameLabels.h"

#include <vector>

namespace
{
// Analog and digital ids both start at 0, so an id means a control only together with its kind.
struct Selection
{
    bool digital;
    int id;
    bool operator==(const Selection& other) const { return digital == other.digital && id == other.id; }
};

// Must share Selection's namespace, where GoogleTest finds it by argument-dependent lookup; a
// failed comparison then prints "analog 3" rather than raw bytes.
std::ostream& operator<<(std::ostream& out, const Selection& s)
{
    return out << (s.digital ? "digital " : "analog ") << s.id;
}

class RecordingListener : public EditorListener
{
public:
    void on_select_analog(int id) override { calls.push_back({false, id}); }
    void on_select_digital(int id) override { calls.push_back({true, id}); }
    std::vector<Selection> calls;
};

juce::Image decode(const Resource& resource)
{
    // The cache hands out one shared image for the same block of memory, so the result is for
    // reading only: drawing into it would change the picture for other users too.
    return juce::ImageCache::getFromMemory(resource.data, resource.size);
}

class EditorComponentTest : public WithLookAndFeel
{
protected:
    void SetUp() override
    {
        WithLookAndFeel::SetUp();
        // Without a size the view would have nothing to click or render. The picture's own size
        // avoids scaling, which the pixel comparisons depend on.
        view.setSize(view.image_width(), view.image_height());
    }

    // Every pixel of area in a and b is the same, except those within 14 pixels of
    // skip_centre (a knob's indicator).
    static testing::AssertionResult same_pixels(const juce::Image& a, const juce::Image& b,
                                                juce::Rectangle<int> area, juce::Point<int> skip_centre)
    {
        // Stops at the first difference and names it. Callers that want nothing skipped pass
        // (-100, -100), which is about 141 pixels from the nearest corner of the picture, far
        // beyond the 14.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (skip_centre.getDistanceFrom({x, y}) > 14 && a.getPixelAt(x, y) != b.getPixelAt(x, y))
                    return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") differs";
        return testing::AssertionSuccess();
    }

    // Declared before view, which holds its address, so it is created first and destroyed last.
    RecordingListener listener;
    EditorComponent view{&listener};
    const juce::Image screen = decode(rsrc_screen);
    const juce::Image highlight = decode(rsrc_screen_highlight);
};

TEST_F(EditorComponentTest, PictureSizeIsTheViewSize)
{
    EXPECT_EQ(view.image_width(), 1100);
    EXPECT_EQ(view.image_height(), 438);
    EXPECT_EQ(view.selected(), nullptr);
}

TEST_F(EditorComponentTest, ClickSelectsAndReportsTheControlUnderThePointer)
{
    // Knob 1 covers 65 by 65 pixels from (48, 27), so (48, 27) is its first pixel and (112, 91)
    // its last. The reported ids are the model's, not the numbers in the names: Knob 1 is analog 3
    // and Slider 1 is analog 0.
    const struct
    {
        juce::Point<int> where;
        Selection reported;
        const char* name;
    } cases[]{
        {{80, 60}, {false, 3}, "Knob 1"},         {{112, 91}, {false, 3}, "Knob 1"},
        {{48, 27}, {false, 3}, "Knob 1"},         {{30, 300}, {false, 0}, "Slider 1"},
        {{860, 330}, {false, 34}, "Cross Fader"}, {{700, 60}, {true, 0}, "Button 1"},
        {{1036, 270}, {true, 23}, "Button 24"},   {{600, 350}, {false, 29}, "Knob 28"},
    };
    for (const auto& c : cases)
    {
        listener.calls.clear();
        press(view, c.where);
        // Comparing the whole list also catches a click that is reported twice.
        EXPECT_EQ(listener.calls, std::vector<Selection>{c.reported}) << c.name;
        ASSERT_NE(view.selected(), nullptr);
        EXPECT_EQ(view.selected()->name(), c.name);
    }

    // Clicking the selected control again reports it again.
    listener.calls.clear();
    press(view, {1036, 270});
    EXPECT_EQ(listener.calls, (std::vector<Selection>{{true, 23}}));
}

TEST_F(EditorComponentTest, ClickBetweenControlsChangesNothing)
{
    view.select_analog(5);
    // Selecting by id reports to the listener too, so that call is dropped before the clicks.
    listener.calls.clear();
    // The first two points lie one pixel outside Knob 1: 48 + 65 = 113 to the right and 27 + 65 =
    // 92 below. The last is the bottom right pixel of the view.
    for (const auto& p : {juce::Point<int>(113, 27), juce::Point<int>(48, 92), juce::Point<int>(5, 5),
                          juce::Point<int>(700, 90), juce::Point<int>(1099, 437)})
        press(view, p);
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ(view.selected()->name(), "Knob 6");
}

TEST_F(EditorComponentTest, SelectByIdReportsOnlyControlsThatExist)
{
    // Analog ids end at 34 and digital ids at 23, so 35, -1 and 24 name no control. They must
    // neither be reported nor move the selection away from Button 6.
    view.select_analog(34);
    view.select_digital(5);
    view.select_analog(35);
    view.select_analog(-1);
    view.select_digital(24);
    EXPECT_EQ(listener.calls, (std::vector<Selection>{{false, 34}, {true, 5}}));
    EXPECT_EQ(view.selected()->name(), "Button 6");
}

TEST_F(EditorComponentTest, WorksWithoutAListener)
{
    // A null listener is allowed; the selection has to work by click and by id with nobody to
    // tell.
    EditorComponent alone(nullptr);
    alone.setSize(1100, 438);
    press(alone, {80, 60});
    alone.select_digital(2);
    EXPECT_EQ(alone.selected()->name(), "Button 3");
}

TEST_F(EditorComponentTest, SelectedKnobTurnsGreenWithItsPartOfTheHighlight)
{
    view.select_analog(3); // "Knob 1": rectangle (48, 27, 65, 65), centre (78, 59)
    const auto image = render(view);

    EXPECT_TRUE(pixel_is(image, 78, 50, GREEN_COLOUR)); // the indicator's circle
    EXPECT_TRUE(pixel_is(image, 66, 59, GREEN_COLOUR));
    EXPECT_TRUE(pixel_is(image, 72, 64, WHITE_COLOUR)); // its pointer, to the lower left
    // Nine pixels above the centre of Knob 2's indicator, (78, 127), just as (78, 50) is above
    // that of Knob 1.
    EXPECT_TRUE(pixel_is(image, 78, 118, MID_COLOUR));  // "Knob 2" is not selected

    const juce::Rectangle<int> knob1(48, 27, 65, 65);
    EXPECT_TRUE(same_pixels(image, highlight, knob1, {78, 59}));
    EXPECT_FALSE(same_pixels(screen, highlight, knob1, {78, 59})); // the copy shows something
    // Knob 2 lies directly below and must still look like the plain panel, apart from its
    // indicator, which is drawn over the picture.
    EXPECT_TRUE(same_pixels(image, screen, {48, 95, 65, 66}, {78, 127}));
    EXPECT_TRUE(same_pixels(image, screen, {0, 0, 1100, 20}, {-100, -100}));
}

TEST_F(EditorComponentTest, SelectedButtonShowsItsPadFromTheHighlight)
{
    press(view, {700, 60});
    const auto image = render(view);
    const juce::Rectangle<int> pad(677, 37, 45, 46);
    EXPECT_TRUE(same_pixels(image, highlight, pad, {-100, -100}));
    EXPECT_FALSE(same_pixels(image, screen, pad, {-100, -100}));
    // The pad 63 pixels to the right must keep the plain picture, so the highlight is not copied
    // beyond the selected button.
    EXPECT_TRUE(same_pixels(image, screen, pad.translated(63, 0), {-100, -100}));
}

TEST_F(EditorComponentTest, SliderCapsSitAtTheMiddleOfTheirTravel)
{
    view.select_analog(0); // "Slider 1": cap (58, 307.5, 40, 15), stripe (58, 313.5, 40, 3)
    auto image = render(view);
    // The cap's edges fall on half pixels, 307.5 and 322.5, where colours blend, so the samples
    // stay inside them. Row 314 lies wholly within the stripe, which runs from 313.5 to 316.5.
    EXPECT_TRUE(pixel_is(image, 60, 309, GREEN_COLOUR));
    EXPECT_TRUE(pixel_is(image, 96, 319, GREEN_COLOUR));
    EXPECT_TRUE(pixel_is(image, 60, 314, WHITE_COLOUR));
    // "Cross Fader": cap (853.5, 310, 15, 40), stripe (859.5, 310, 3, 40)
    EXPECT_TRUE(pixel_is(image, 855, 312, MID_COLOUR));
    EXPECT_TRUE(pixel_is(image, 866, 348, MID_COLOUR));
    EXPECT_TRUE(pixel_is(image, 860, 312, WHITE_COLOUR));
    EXPECT_TRUE(pixel_is(image, 861, 349, WHITE_COLOUR));

    // The new selection must also take the green away from the slider selected before.
    view.select_analog(34);
    image = render(view);
    EXPECT_TRUE(pixel_is(image, 60, 309, MID_COLOUR));
    EXPECT_TRUE(pixel_is(image, 855, 312, GREEN_COLOUR));
}

TEST_F(EditorComponentTest, CaptionBoxIsCentredNearTheBottom)
{
    const juce::String text("Configuration saved!");
    const int width = CustomLookAndFeel::getFont().getStringWidth(text);
    const juce::Rectangle<int> box((1100 - width) / 2 - 4, 401, width + 8, 19);

    view.set_caption(text, 1.0f);
    auto image = render(view);
    for (const auto& corner :
         {box.getTopLeft(), box.getTopRight() - juce::Point<int>(1, 0),
          box.getBottomLeft() - juce::Point<int>(0, 1), box.getBottomRight() - juce::Point<int>(1, 1)})
        EXPECT_TRUE(pixel_is(image, corner.x, corner.y, GREEN_COLOUR));
    for (const auto& outside :
         {box.getTopLeft() - juce::Point<int>(1, 0), box.getTopLeft() - juce::Point<int>(0, 1),
          box.getBottomRight(), box.getTopRight()})
        EXPECT_TRUE(pixel_is(image, outside.x, outside.y, screen.getPixelAt(outside.x, outside.y)));
    const auto letters = ink_bounds(image, box, [](juce::Colour c) { return c.getBrightness() > 0.95f; });
    ASSERT_FALSE(letters.isEmpty());
    EXPECT_NEAR(letters.getCentreX(), box.getCentreX(), 2);
    EXPECT_NEAR(letters.getCentreY(), box.getCentreY(), 2);

    view.set_caption(text, 0.5f);
    image = render(view);
    const auto under = screen.getPixelAt(box.getX(), box.getY());
    EXPECT_TRUE(pixel_is(image, box.getX(), box.getY(), under.overlaidWith(GREEN_COLOUR.withAlpha(0.5f))));
    EXPECT_FLOAT_EQ(view.caption_alpha(), 0.5f);

    // A failure's box is pink in the same place, with the same white letters.
    EXPECT_FALSE(view.caption_failure());
    view.set_caption(text, 1.0f, 1.0f, true);
    EXPECT_TRUE(view.caption_failure());
    image = render(view);
    EXPECT_TRUE(pixel_is(image, box.getX(), box.getY(), PINK_COLOUR));
    EXPECT_TRUE(pixel_is(image, box.getRight() - 1, box.getBottom() - 1, PINK_COLOUR));
    const auto white = ink_bounds(image, box, [](juce::Colour c) { return c.getBrightness() > 0.95f; });
    ASSERT_FALSE(white.isEmpty());
    EXPECT_NEAR(white.getCentreX(), box.getCentreX(), 2);
    EXPECT_NEAR(white.getCentreY(), box.getCentreY(), 2);
}

TEST_F(EditorComponentTest, EmptyCaptionDrawsNothing)
{
    const auto plain = render(view);
    // Full alpha with no text: a box sized from the text would still be 8 pixels wide, so the
    // empty text itself has to prevent the drawing. The compared strip contains the box's rows,
    // 401 to 419.
    view.set_caption({}, 1.0f);
    EXPECT_TRUE(same_pixels(render(view), plain, {0, 390, 1100, 48}, {-100, -100}));
    view.set_caption("Saved!", 1.0f);
    view.set_caption({}, 0.0f);
    EXPECT_TRUE(same_pixels(render(view), plain, {0, 390, 1100, 48}, {-100, -100}));
    EXPECT_TRUE(view.caption().isEmpty());
}

// The two pictures are made for the layout: the highlight differs from the panel
// picture only inside the controls' rectangles, and in every one of them.
TEST(PanelArtwork, HighlightDiffersOnlyInsideControls)
{
    const auto screen = decode(rsrc_screen);
    const auto highlight = decode(rsrc_screen_highlight);
    ASSERT_EQ(screen.getBounds(), juce::Rectangle<int>(1100, 438));
    ASSERT_EQ(highlight.getBounds(), juce::Rectangle<int>(1100, 438));
    EXPECT_EQ(screen.getPixelAt(1, 1), juce::Colour(225, 226, 226));

    const auto& layout = ControlList::get();
    std::vector<Control*> controls;
    for (int id = 0; id < layout.analog_count(); ++id)
        controls.push_back(layout.find_analog(id));
    for (int id = 0; id < layout.digital_count(); ++id)
        controls.push_back(layout.find_digital(id));

    // One counter for each control, at the same index as in controls.
    std::vector<int> green(controls.size());
    for (int y = 0; y < 438; ++y)
    {
        for (int x = 0; x < 1100; ++x)
        {
            if (screen.getPixelAt(x, y) == highlight.getPixelAt(x, y))
                continue;
            bool inside = false;
            // Runs through the whole list without stopping at a hit, so a pixel inside two
            // rectangles would count for both.
            for (size_t i = 0; i < controls.size(); ++i)
            {
                if (controls[i]->hit({x, y}))
                {
                    inside = true;
                    // Counts only this exact green; blended pixels at the edges may differ from
                    // the panel without adding to the count.
                    if (highlight.getPixelAt(x, y) == juce::Colour(123, 190, 50))
                        ++green[i];
                }
            }
            // Ends the test at the first stray pixel, as a misplaced picture could otherwise fail
            // for thousands of them.
            ASSERT_TRUE(inside) << x << ", " << y;
        }
    }
    // Catches a control the highlight leaves out, which the check for stray pixels cannot notice.
    for (size_t i = 0; i < controls.size(); ++i)
        EXPECT_GT(green[i], 40) << controls[i]->name();
}

TEST(PanelArtwork, PicturesHaveTheirSizes)
{
    const struct
    {
        const Resource& resource;
        int width, height;
    } cases[]{{rsrc_about, 319, 395}, {rsrc_connect, 331, 238}, {rsrc_screen, 1100, 438}};
    for (const auto& c : cases)
    {
        const auto image = decode(c.resource);
        EXPECT_EQ(image.getWidth(), c.width);
        EXPECT_EQ(image.getHeight(), c.height);
    }

    // The about box writes its version and firmware lines into a plain band.
    const auto about = decode(rsrc_about);
    // Rows 180 to 212 must match one pixel across the full width of 319, or the text would stand
    // on a visible pattern.
    for (int y = 180; y < 213; ++y)
        for (int x = 0; x < 319; ++x)
            ASSERT_EQ(about.getPixelAt(x, y), about.getPixelAt(0, 180)) << x << ", " << y;
}
} // namespace

// Every name has a strip of its own: on the picture, at its control (inside its
// area or just below it), as tall as the text, and overlapping no other.
TEST(NameLabels, EachControlsStripIsItsOwn)
{
    const auto& layout = ControlList::get();
    std::vector<const Control*> controls;
    for (int i = 0; i < 35; ++i)
        controls.push_back(layout.find_analog(i));
    for (int i = 0; i < 24; ++i)
        controls.push_back(layout.find_digital(i));
    const EditorComponent view(nullptr);
    const juce::Rectangle<int> picture(0, 0, view.image_width(), view.image_height());
    for (size_t a = 0; a < controls.size(); ++a)
    {
        const auto strip = NameLabels::area(*controls[a]);
        const auto& name = controls[a]->name();
        EXPECT_TRUE(picture.contains(strip)) << name;
        EXPECT_GE(strip.getHeight(), 11) << name;
        EXPECT_GE(strip.getWidth(), 60) << name;
        EXPECT_TRUE(controls[a]->image_rectangle().expanded(0, 3).intersects(strip)) << name;
        for (size_t b = a + 1; b < controls.size(); ++b)
            EXPECT_FALSE(strip.intersects(NameLabels::area(*controls[b])))
                << name << " and " << controls[b]->name();
    }
    // An LED's name shows where its button's would.
    EXPECT_EQ(NameLabels::area(*layout.find_led(5)), NameLabels::area(*layout.find_digital(5)));
}

// A name draws in its strip and nowhere else; without names, or with them
// turned off, the picture is as it was.
TEST(EditorComponent, NamesDrawInTheirStripsOnlyWhileShown)
{
    EditorComponent view(nullptr);
    view.setSize(view.image_width(), view.image_height());
    const auto plain = view.createComponentSnapshot(view.getLocalBounds());
    const auto* knob = ControlList::get().find_analog(7);
    const auto* button = ControlList::get().find_digital(3);
    view.set_name(knob, "A name far too long to fit under a knob");
    view.set_name(button, juce::String::fromUTF8("R\xc3\xa9verb"));
    EXPECT_EQ(view.name(knob), "A name far too long to fit under a knob");
    const auto named = view.createComponentSnapshot(view.getLocalBounds());
    const auto strips = NameLabels::area(*knob).getUnion(NameLabels::area(*button));
    int inside = 0;
    for (int y = 0; y < plain.getHeight(); ++y)
        for (int x = 0; x < plain.getWidth(); ++x)
        {
            const bool differs = plain.getPixelAt(x, y) != named.getPixelAt(x, y);
            const bool in_strip =
                NameLabels::area(*knob).contains(x, y) || NameLabels::area(*button).contains(x, y);
            if (differs && in_strip)
                ++inside;
            ASSERT_FALSE(differs && !in_strip) << "drawn outside its strip at " << x << ", " << y;
        }
    EXPECT_GT(inside, 100) << strips.toString();

    view.show_names(false);
    const auto off = view.createComponentSnapshot(view.getLocalBounds());
    view.show_names(true);
    view.set_name(knob, {});
    view.set_name(button, {});
    const auto cleared = view.createComponentSnapshot(view.getLocalBounds());
    for (const auto* shot : {&off, &cleared})
        for (int y = 0; y < plain.getHeight(); ++y)
            for (int x = 0; x < plain.getWidth(); ++x)
                ASSERT_EQ(plain.getPixelAt(x, y), shot->getPixelAt(x, y)) << x << ", " << y;
}
