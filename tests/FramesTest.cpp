/*
 * Checks the frames drawn around other components by their size, by the place they give their
 * content and by the colour of single pixels. A test builds content of a known size, wraps it,
 * compares bounds and, where drawing matters, renders the frame to an image that pixel_is samples.
 * The expected numbers are sums of fixed margins, so changing one margin moves several of them.
 * Content is declared before its frame, so it is destroyed after it.
 */
#include "Drawing.h"
#include "chrome/BorderComponent.h"
#include "chrome/DialogComponent.h"
#include "chrome/HeadedContainer.h"
#include "chrome/PairComponent.h"
#include "chrome/Palette.h"

namespace
{
class FramesTest : public WithLookAndFeel
{
protected:
    // A component that fills itself with one colour, to be framed.
    struct Swatch : juce::Component
    {
        // The size is set here because a fitting HeadedContainer already has its content's width
        // when its constructor returns.
        Swatch(int width, int height, juce::Colour fill) : colour(fill) { setSize(width, height); }
        void paint(juce::Graphics& g) override { g.fillAll(colour); }
        juce::Colour colour;
    };
};

// The border adds 2 pixels on the left and 7 on each other side: 2 + 141 + 7 = 150 wide and 7 + 91
// + 7 = 105 high.
TEST_F(FramesTest, BorderIsACardWithOutlineAndShadow)
{
    juce::Component editor;
    editor.setSize(141, 91);
    BorderComponent border(&editor);
    EXPECT_EQ(border.getWidth(), 150);
    EXPECT_EQ(border.getHeight(), 105);
    border.resized();
    EXPECT_EQ(editor.getBounds(), juce::Rectangle<int>(2, 7, 141, 91));
    EXPECT_EQ(editor.getParentComponent(), &border);

    const auto image = render(border);
    EXPECT_TRUE(pixel_is(image, 70, 50, LIGHT_COLOUR)); // the card, through the empty editor
    EXPECT_TRUE(pixel_is(image, 0, 50, DARK_COLOUR));   // outline
    EXPECT_TRUE(pixel_is(image, 70, 0, DARK_COLOUR));   // outline
    EXPECT_TRUE(pixel_is(image, 147, 50, DARK_COLOUR)); // shadow, right
    EXPECT_TRUE(pixel_is(image, 70, 102, DARK_COLOUR)); // shadow, below
    // Column 149 and row 104 are the last of the image and stay clear: the shadow ends before
    // them.
    EXPECT_TRUE(pixel_is(image, 149, 50, NOTHING));
    EXPECT_TRUE(pixel_is(image, 70, 104, NOTHING));
    EXPECT_TRUE(pixel_is(image, 149, 104, NOTHING));
}

// The header takes 24 rows above the content, so 50 + 24 = 74. The tab covers x 120 to 199 and y 0
// to 14, flush right, and the rule continues its last row to the left.
TEST_F(FramesTest, HeaderHasARuleAndAPinkTitleOnADarkTab)
{
    Swatch ports(200, 50, BLUE_COLOUR);
    HeadedContainer frame("MIDI PORTS", &ports, false, true);
    EXPECT_EQ(frame.getWidth(), 200);
    EXPECT_EQ(frame.getHeight(), 74);
    frame.resized();
    EXPECT_EQ(ports.getBounds(), juce::Rectangle<int>(0, 24, 200, 50));

    const auto image = render(frame);
    // 119 is the last column before the tab, so the rule must reach it without a gap; rows 13 and
    // 15 show that it is one pixel thick.
    for (const int x : {0, 60, 119})
    {
        EXPECT_TRUE(pixel_is(image, x, 14, DARK_COLOUR)) << x; // the rule
        EXPECT_TRUE(pixel_is(image, x, 13, NOTHING)) << x;
        EXPECT_TRUE(pixel_is(image, x, 15, NOTHING)) << x;
    }
    EXPECT_TRUE(pixel_is(image, 121, 0, DARK_COLOUR)); // the tab, 80 by 15
    EXPECT_TRUE(pixel_is(image, 199, 14, DARK_COLOUR));
    EXPECT_TRUE(pixel_is(image, 119, 5, NOTHING));
    EXPECT_TRUE(pixel_is(image, 121, 15, NOTHING));
    EXPECT_TRUE(pixel_is(image, 100, 30, BLUE_COLOUR)); // the content

    // Smoothed glyph edges blend into the tab, so a pixel counts as ink when its red and green are
    // each within 30 of the pink.
    const auto title = ink_bounds(image, {120, 0, 80, 15},
                                  [](juce::Colour c)
                                  {
                                      return std::abs(c.getRed() - PINK_COLOUR.getRed()) < 30 &&
                                             std::abs(c.getGreen() - PINK_COLOUR.getGreen()) < 30;
                                  });
    // An empty rectangle has a centre too, so the test stops here if no ink was found. The tab's
    // middle is 120 + 80 / 2 = 160 and 15 / 2 = 7.
    ASSERT_FALSE(title.isEmpty());
    EXPECT_NEAR(title.getCentreX(), 160, 2);
    EXPECT_NEAR(title.getCentreY(), 7, 2);
}

TEST_F(FramesTest, StretchedContentFillsBelowTheHeader)
{
    Swatch content(10, 10, BLUE_COLOUR);
    HeadedContainer frame("MONITOR", &content, true, false);
    EXPECT_EQ(frame.getWidth(), 0); // without fit it waits for its owner's size
    // A changed size lays out the children at once, so resized() needs no call here. The content
    // gives up its own 10 by 10 for the full width and 170 - 24 = 146 rows.
    frame.setSize(300, 170);
    EXPECT_EQ(content.getBounds(), juce::Rectangle<int>(0, 24, 300, 146));

    // Null content is allowed: the header is drawn and the area below it stays clear.
    HeadedContainer header_only("CONTROLS", nullptr, true, true);
    header_only.setSize(100, 40);
    const auto image = render(header_only);
    EXPECT_TRUE(pixel_is(image, 10, 14, DARK_COLOUR));
    EXPECT_TRUE(pixel_is(image, 10, 30, NOTHING));
}

// A gap of 2 separates the two: 100 + 2 + 60 = 162, and the second starts at 102. The height is
// the larger of 40 and 70.
TEST_F(FramesTest, PairSitsSideBySide)
{
    juce::Component first;
    juce::Component second;
    first.setSize(100, 40);
    second.setSize(60, 70);
    PairComponent pair(&first, &second);
    EXPECT_EQ(pair.getWidth(), 162);
    EXPECT_EQ(pair.getHeight(), 70);
    pair.resized();
    EXPECT_EQ(first.getPosition(), juce::Point<int>(0, 0));
    EXPECT_EQ(second.getPosition(), juce::Point<int>(102, 0));
    EXPECT_EQ(pair.getIndexOfChildComponent(&second), 1);
}

TEST_F(FramesTest, DialogCardHoldsThePictureAboveTheContent)
{
    // The gap is 10, so 238 + 10 + 100 = 348, the top is (626 - 348) / 2 = 139 and the content
    // starts at 139 + 238 + 10 = 387. The content is centred in the dialog itself, (1112 - 200) /
    // 2 = 456; centring it in the block would give 390 + 65 = 455.
    juce::Image picture(juce::Image::RGB, 331, 238, false);
    picture.clear(picture.getBounds(), BLUE_COLOUR);
    Swatch ports(200, 100, PINK_COLOUR);
    DialogComponent dialog(picture, &ports);
    dialog.setSize(1112, 626);

    // The block is 331 by 348 (picture, gap, content) at (390, 139); the odd pixel
    // of the width is left on the right.
    EXPECT_EQ(ports.getBounds(), juce::Rectangle<int>(456, 387, 200, 100));
    const auto image = render(dialog);
    const auto veil = LIGHT_COLOUR.withAlpha(0.7f);
    // The samples sit on both sides of each edge, along row 300 and then mostly down column 500.
    // Around the block come 6 light pixels, then 6 dark ones: on the left 384 to 389 and 378 to
    // 383. The picture's last column is 390 + 331 - 1 = 720.
    const struct
    {
        int x, y;
        juce::Colour colour;
    } cases[]{
        {5, 5, veil},
        {377, 300, veil},
        {378, 300, DARK_COLOUR},
        {383, 300, DARK_COLOUR},
        {384, 300, LIGHT_COLOUR},
        {389, 300, LIGHT_COLOUR},
        {390, 300, BLUE_COLOUR},
        {720, 139, BLUE_COLOUR},
        {721, 300, LIGHT_COLOUR},
        {727, 300, DARK_COLOUR},
        {732, 300, DARK_COLOUR},
        {733, 300, veil},
        {500, 126, veil},
        {500, 127, DARK_COLOUR},
        {500, 133, LIGHT_COLOUR},
        {500, 376, BLUE_COLOUR},
        {500, 377, LIGHT_COLOUR},
        {500, 400, PINK_COLOUR},
        {500, 492, LIGHT_COLOUR},
        {500, 498, DARK_COLOUR},
        {500, 499, veil},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(pixel_is(image, c.x, c.y, c.colour));
}

// Without a picture there is no gap either: (1112 - 319) / 2 = 396 and (626 - 395) / 2 = 115,
// halves dropped. The card's edge is again 12 pixels out, at 384 and 103.
TEST_F(FramesTest, DialogWithoutPictureCentresItsContent)
{
    Swatch about(319, 395, BLUE_COLOUR);
    DialogComponent dialog(&about);
    dialog.setSize(1112, 626);
    EXPECT_EQ(about.getBounds(), juce::Rectangle<int>(396, 115, 319, 395));
    const auto image = render(dialog);
    EXPECT_TRUE(pixel_is(image, 384, 200, DARK_COLOUR));
    EXPECT_TRUE(pixel_is(image, 390, 200, LIGHT_COLOUR));
    EXPECT_TRUE(pixel_is(image, 396, 200, BLUE_COLOUR));
    EXPECT_TRUE(pixel_is(image, 500, 103, DARK_COLOUR));
    EXPECT_TRUE(pixel_is(image, 500, 109, LIGHT_COLOUR));
    EXPECT_TRUE(pixel_is(image, 500, 102, LIGHT_COLOUR.withAlpha(0.7f)));
}

TEST_F(FramesTest, VisibleDialogTakesTheClicksOverItsArea)
{
    juce::Component window;
    window.setSize(1112, 626);
    // getComponentAt finds nothing in an invisible component, so the window needs this even though
    // it is not on the desktop.
    window.setVisible(true);
    juce::TextButton view("VIEW");
    view.setBounds(0, 0, 1112, 626);
    juce::TextButton button("CONNECT");
    button.setSize(100, 30);
    DialogComponent dialog(&button);
    window.addAndMakeVisible(view);
    // Added after the view, the dialog lies above it; addChildComponent leaves it hidden for the
    // first check.
    window.addChildComponent(dialog);
    dialog.setBounds(window.getLocalBounds());

    EXPECT_EQ(window.getComponentAt(20, 20), &view);
    dialog.setVisible(true);
    EXPECT_EQ(window.getComponentAt(20, 20), &dialog);
    // The button's bounds are relative to the dialog, which starts at the window's origin, so they
    // serve as window coordinates too.
    EXPECT_EQ(window.getComponentAt(button.getBounds().getCentre()), &button);
    EXPECT_FALSE(dialog.getWantsKeyboardFocus());
}
} // namespace
