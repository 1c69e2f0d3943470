/*
 * Checks the colours, fonts and shapes that CustomLookAndFeel gives to JUCE widgets, largely by
 * painting a widget into an image and reading back pixels. The fixture makes look_and_feel the
 * default before a test body runs, so widgets built there pick it up with no call of their own,
 * and fonts resolve again because the typeface cache was cleared. Widgets are locals of the body,
 * so they are gone before TearDown resets the default. Pixel positions depend on the sizes set in
 * each test and must change with them.
 */
#include "Drawing.h"
#include "chrome/Palette.h"
#include "resources/Resource.h"

namespace
{
class CustomLookAndFeelTest : public WithLookAndFeel
{
};

// The alpha test keeps out the transparent ground, whose brightness is also 0.
bool is_dark_ink(juce::Colour c)
{
    return c.getAlpha() > 128 && c.getBrightness() < 0.3f;
}

TEST_F(CustomLookAndFeelTest, WidgetsTakeThePaletteFromTheDefault)
{
    // None of these has a parent or colours of its own, so findColour falls through to the default
    // look and feel.
    juce::Label label;
    juce::TextEditor editor;
    juce::ComboBox box;
    juce::TextButton button;
    juce::PopupMenu menu;
    EXPECT_EQ(label.findColour(juce::Label::textColourId), BLACK_COLOUR);
    EXPECT_EQ(editor.findColour(juce::TextEditor::highlightColourId), GREEN_COLOUR);
    EXPECT_EQ(editor.findColour(juce::TextEditor::focusedOutlineColourId), GREEN_COLOUR);
    EXPECT_EQ(box.findColour(juce::ComboBox::arrowColourId), PINK_COLOUR);
    EXPECT_EQ(button.findColour(juce::TextButton::buttonColourId), LIGHT_COLOUR);
    EXPECT_EQ(button.findColour(juce::TextButton::buttonOnColourId), GREEN_COLOUR);
    EXPECT_EQ(look_and_feel.findColour(juce::PopupMenu::backgroundColourId), LIGHT_COLOUR);
    EXPECT_EQ(look_and_feel.findColour(juce::PopupMenu::highlightedBackgroundColourId), GREEN_COLOUR);
}

TEST_F(CustomLookAndFeelTest, ButtonFaceSitsOnADarkShadow)
{
    juce::TextButton button("OK");
    button.setSize(100, 30);
    const auto normal = render(button);

    EXPECT_TRUE(pixel_is(normal, 6, 15, LIGHT_COLOUR)); // face
    EXPECT_TRUE(pixel_is(normal, 0, 15, DARK_COLOUR));  // outline, left
    EXPECT_TRUE(pixel_is(normal, 50, 0, DARK_COLOUR));  // outline, top
    EXPECT_TRUE(pixel_is(normal, 97, 15, DARK_COLOUR)); // shadow, right of the face
    EXPECT_TRUE(pixel_is(normal, 50, 28, DARK_COLOUR)); // shadow, below the face
    EXPECT_TRUE(pixel_is(normal, 1, 28, NOTHING));      // left of the shadow
    EXPECT_TRUE(pixel_is(normal, 99, 1, NOTHING));      // above the shadow
    EXPECT_TRUE(pixel_is(normal, 99, 29, NOTHING));     // the shadow's rounded corner

    // The caption is black and centred in (0, 1, 98, 28).
    const auto text = ink_bounds(normal, {3, 3, 90, 21}, is_dark_ink);
    // The searched area ends before x 93 and y 24, clear of the outline and shadow. The expected
    // centre is 0 + 98 / 2 = 49 and 1 + 28 / 2 = 15, with slack because glyph ink need not be
    // symmetrical.
    ASSERT_FALSE(text.isEmpty());
    EXPECT_NEAR(text.getCentreX(), 49, 2);
    EXPECT_NEAR(text.getCentreY(), 15, 2);

    button.setState(juce::Button::buttonOver);
    const auto hovered = render(button);
    // Hovering must change nothing, so the comparison is exact. ASSERT stops at the first
    // difference instead of reporting up to 3000 pixels.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(hovered.getPixelAt(x, y), normal.getPixelAt(x, y)) << x << ", " << y;

    button.setState(juce::Button::buttonDown);
    const auto pressed = render(button);
    EXPECT_TRUE(pixel_is(pressed, 6, 15, GREEN_COLOUR));
    EXPECT_TRUE(pixel_is(pressed, 97, 15, DARK_COLOUR));
    EXPECT_EQ(ink_bounds(pressed, {3, 3, 90, 21}, is_dark_ink), text); // the caption does not move
}

TEST_F(CustomLookAndFeelTest, TextEditorOutlineOnlyWhileEnabled)
{
    juce::TextEditor editor;
    // A background unlike the white outline lets the same edge pixels tell whether the outline was
    // drawn.
    editor.setColour(juce::TextEditor::backgroundColourId, BLACK_COLOUR);
    editor.setSize(100, 24);
    EXPECT_TRUE(pixel_is(render(editor), 0, 12, WHITE_COLOUR));
    EXPECT_TRUE(pixel_is(render(editor), 50, 23, WHITE_COLOUR));

    editor.setEnabled(false);
    EXPECT_TRUE(pixel_is(render(editor), 0, 12, BLACK_COLOUR));
    EXPECT_TRUE(pixel_is(render(editor), 50, 23, BLACK_COLOUR));
}

TEST_F(CustomLookAndFeelTest, FocusedOutlineIsGreenUnlessReadOnly)
{
    // Keyboard focus needs a real desktop window, so the editor gets a parent that can be put on
    // the desktop.
    juce::Component window;
    juce::TextEditor editor;
    editor.setColour(juce::TextEditor::backgroundColourId, BLACK_COLOUR);
    window.setBounds(0, 0, 200, 100);
    editor.setBounds(10, 10, 100, 24);
    window.addAndMakeVisible(editor);
    window.addToDesktop(0);
    window.setVisible(true);
    window.toFront(true);
    editor.grabKeyboardFocus();
    // The window system may activate the window late, so messages are dispatched in 20 ms slices
    // and focus is requested again until it arrives or 3 seconds pass.
    const auto deadline = juce::Time::getMillisecondCounter() + 3000;
    while (!editor.hasKeyboardFocus(true) && juce::Time::getMillisecondCounter() < deadline)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
        editor.grabKeyboardFocus();
    }
    ASSERT_TRUE(editor.hasKeyboardFocus(true));

    EXPECT_TRUE(pixel_is(render(editor), 0, 12, GREEN_COLOUR));
    // The test leaves the focus alone here, so the change to white comes from the read-only state.
    editor.setReadOnly(true);
    EXPECT_TRUE(pixel_is(render(editor), 0, 12, WHITE_COLOUR));
    window.removeFromDesktop();
}

TEST_F(CustomLookAndFeelTest, ComboBoxArrowOnlyWhileEnabled)
{
    juce::ComboBox box;
    box.addItem("NOTE", 1);
    box.setSize(100, 24);
    // The button is the box's right end, (80, 0, 20, 24); the arrow points down
    // from its middle.
    const auto half_pink = WHITE_COLOUR.overlaidWith(PINK_COLOUR.withAlpha(0.5f));
    EXPECT_TRUE(pixel_is(render(box), 90, 11, half_pink));
    // Same column, five rows lower: the arrow has already ended and the background shows.
    EXPECT_TRUE(pixel_is(render(box), 90, 16, WHITE_COLOUR));
    box.setEnabled(false);
    EXPECT_TRUE(pixel_is(render(box), 90, 11, WHITE_COLOUR));

    // The button face is drawn at half opacity, enabled or not.
    box.setColour(juce::ComboBox::buttonColourId, BLACK_COLOUR);
    // Black makes the translucent face visible against white. The pixel read is 3 in and 3 down
    // from the button's corner, away from the arrow.
    const auto half_black = WHITE_COLOUR.overlaidWith(BLACK_COLOUR.withAlpha(0.5f));
    EXPECT_TRUE(pixel_is(render(box), 83, 3, half_black));
    box.setEnabled(true);
    EXPECT_TRUE(pixel_is(render(box), 83, 3, half_black));
}

TEST_F(CustomLookAndFeelTest, EveryFontIsTheStandardFont)
{
    juce::Label label;
    juce::ComboBox box;
    juce::MenuBarComponent bar;
    const juce::Font fonts[]{CustomLookAndFeel::getFont(), look_and_feel.getLabelFont(label),
                             look_and_feel.getComboBoxFont(box), look_and_feel.getPopupMenuFont(),
                             look_and_feel.getMenuBarFont(bar, 0, "File")};
    // Comparing typeface pointers demands the very same object, which a matching family name would
    // not prove.
    const auto embedded = look_and_feel.getTypefaceForFont(juce::Font());
    for (const auto& font : fonts)
    {
        EXPECT_EQ(font.getHeight(), 11.0f);
        EXPECT_EQ(font.getStyleFlags(), juce::Font::plain);
        EXPECT_EQ(font.getTypefacePtr(), embedded);
    }
}

TEST_F(CustomLookAndFeelTest, EmbeddedTypefaceIsBoldWithTheFixedAscent)
{
    // The stream reads the resource in place, without a copy. CustomTypeface inflates the data
    // itself, so the compressed blob is passed as it is.
    juce::MemoryInputStream stream(rsrc_font.data, (size_t)rsrc_font.size, false);
    juce::CustomTypeface typeface(stream);
    EXPECT_EQ(typeface.getName(), "DejaVu Sans");
    EXPECT_EQ(typeface.getStyle(), "Bold");
    // The ascent is a fraction of the font height: at height 11 the baseline lies 8.47 below the
    // top.
    EXPECT_FLOAT_EQ(typeface.getAscent(), 0.77f);

    // Codes 1 to 255: printable ones have outlines, control codes have none.
    for (int c = 1; c <= 255; ++c)
    {
        juce::Path outline;
        ASSERT_TRUE(typeface.getOutlineForGlyph(c, outline)) << c;
        // Space (32) and no-break space (160) count as blank along with the control codes; the
        // glyph must still exist for them.
        const bool printable = (c > 32 && c < 127) || c > 160;
        EXPECT_EQ(outline.isEmpty(), !printable) << c;
    }
    // Its kerning pairs travel with it.
    EXPECT_LT(typeface.getStringWidth("AV"), typeface.getStringWidth("A") + typeface.getStringWidth("V"));

    // The blob is a zlib stream: it inflates whole as one, and not as gzip.
    const auto inflated = [](juce::GZIPDecompressorInputStream::Format format)
    {
        // The true argument hands the inner stream to the decompressor, which deletes it.
        juce::GZIPDecompressorInputStream in(
            new juce::MemoryInputStream(rsrc_font.data, (size_t)rsrc_font.size, false), true, format);
        juce::MemoryBlock out;
        in.readIntoMemoryBlock(out);
        return std::make_pair(out.getSize(), in.isExhausted());
    };
    const auto as_zlib = inflated(juce::GZIPDecompressorInputStream::zlibFormat);
    EXPECT_GT(as_zlib.first, (size_t)rsrc_font.size);
    EXPECT_TRUE(as_zlib.second);
    EXPECT_EQ(inflated(juce::GZIPDecompressorInputStream::gzipFormat).first, 0u);
}

TEST_F(CustomLookAndFeelTest, AnyFontRendersTheEmbeddedGlyphsAtItsHeight)
{
    const auto embedded = look_and_feel.getTypefaceForFont(juce::Font());
    juce::Path h;
    // This outline is for a font of height 1, so its bounds scale by the font height: 0.7 tall
    // would give 28 pixels at height 40.
    ASSERT_TRUE(embedded->getOutlineForGlyph('H', h));

    const juce::Font fonts[]{juce::Font(40.0f), juce::Font("Serif", 40.0f, juce::Font::italic),
                             juce::Font("No Such Family", "Oblique", 40.0f),
                             juce::Font(60.0f, juce::Font::bold),
                             juce::Font("Monospace", 24.0f, juce::Font::plain)};
    juce::Image first;
    for (const auto& font : fonts)
    {
        EXPECT_EQ(font.getTypefacePtr(), embedded) << font.getTypefaceName();

        juce::Image image(juce::Image::ARGB, 100, 100, true);
        {
            // The inner scope ends the drawing context before the pixels are read.
            juce::Graphics g(image);
            g.setColour(BLACK_COLOUR);
            g.setFont(font);
            g.drawSingleLineText("H", 20, 80);
        }
        // Counting pixels at least half covered rounds antialiased edges to the nearest pixel,
        // hence the tolerance of 1 on the height.
        const auto ink =
            ink_bounds(image, image.getBounds(), [](juce::Colour c) { return c.getAlpha() > 127; });
        EXPECT_NEAR(ink.getHeight(), h.getBounds().getHeight() * font.getHeight(), 1.0)
            << font.getTypefaceName();
        // getBottom is exclusive, so the last inked row is 79, just above the baseline at 80.
        EXPECT_EQ(ink.getBottom(), 80) << font.getTypefaceName(); // on the baseline
        // The three fonts of height 40 must match pixel for pixel, which also rules out a slant
        // added for the italic one. Other heights are covered by the scaled height check.
        if (font.getHeight() == 40.0f)
        {
            if (first.isNull())
                first = image;
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 100; ++x)
                    ASSERT_EQ(image.getPixelAt(x, y), first.getPixelAt(x, y)) << font.getTypefaceName();
        }
    }
}

TEST_F(CustomLookAndFeelTest, TicksAreFilledCircles)
{
    const auto tick = look_and_feel.getTickShape(10.0f);
    EXPECT_EQ(tick.getBounds(), juce::Rectangle<float>(0, 0, 10, 10));
    EXPECT_TRUE(tick.contains(5.0f, 5.0f));
    // This point is inside the bounds but about 6.4 from the centre, beyond the radius of 5, so a
    // filled square would fail.
    EXPECT_FALSE(tick.contains(0.5f, 0.5f));
}
} // namespace
