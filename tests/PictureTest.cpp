#include "resources/Picture.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
juce::Image framework_decode(const Resource& png)
{
    return juce::ImageFileFormat::loadFrom(png.data, (size_t)png.size);
}

Resource resource_of(const juce::MemoryBlock& block)
{
    return {static_cast<const char*>(block.getData()), (int)block.getSize()};
}

Resource resource_of(const juce::MemoryOutputStream& written)
{
    return {static_cast<const char*>(written.getData()), (int)written.getDataSize()};
}

// Same size and the same colour at every pixel.
testing::AssertionResult same_picture(const juce::Image& a, const juce::Image& b)
{
    if (!a.isValid() || !b.isValid())
        return testing::AssertionFailure() << "an image is invalid";
    if (a.getBounds() != b.getBounds())
        return testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") differs";
    return testing::AssertionSuccess();
}

// A picture with a gradient, so that every row and column differs.
juce::Image gradient(juce::Image::PixelFormat format, int width, int height)
{
    juce::Image image(format, width, height, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt(x, y,
                             juce::Colour((juce::uint8)(x * 7), (juce::uint8)(y * 5), (juce::uint8)(x + y),
                                          (juce::uint8)(format == juce::Image::ARGB ? 255 - x : 255)));
    return image;
}
} // namespace

// The program's own pictures decode to exactly what the framework's decoder makes
// of them, and their headers give their sizes.
TEST(Picture, TheEmbeddedPicturesDecodeAsTheFrameworkDecodesThem)
{
    for (const auto* png : {&rsrc_screen, &rsrc_screen_highlight, &rsrc_about, &rsrc_connect})
    {
        const auto expected = framework_decode(*png);
        EXPECT_TRUE(same_picture(Picture::decode(*png), expected));
        EXPECT_EQ(Picture::bounds(*png), expected.getBounds());
    }
}

TEST(Picture, AreasAreCutFromThePictureAndClippedToIt)
{
    const auto whole = framework_decode(rsrc_screen_highlight);
    const std::vector<juce::Rectangle<int>> areas{
        {26, 248, 59, 135},   // a slider
        {0, 0, 1, 1},         // the first pixel
        {1099, 437, 1, 1},    // the last pixel
        {1050, 400, 100, 80}, // over the right and bottom edges
        {-10, -10, 30, 20},   // over the left and top edges
        {1200, 10, 5, 5},     // outside
        {40, 40, 0, 10},      // empty
    };
    const auto images = Picture::decode_areas(rsrc_screen_highlight, areas);
    ASSERT_EQ(images.size(), areas.size());
    for (size_t i = 0; i < areas.size(); ++i)
    {
        const auto clipped = areas[i].getIntersection(whole.getBounds());
        if (clipped.isEmpty())
            EXPECT_FALSE(images[i].isValid()) << i;
        else
            EXPECT_TRUE(same_picture(images[i], whole.getClippedImage(clipped))) << i;
    }
}

// What encode writes decodes to the image it was given, and is smaller than what
// the framework's writer makes of it.
TEST(Picture, AnEncodedImageDecodesToItself)
{
    const auto image = gradient(juce::Image::RGB, 67, 31);
    juce::MemoryOutputStream ours;
    ASSERT_TRUE(Picture::encode(image, ours));
    const auto decoded = Picture::decode(resource_of(ours));
    EXPECT_TRUE(same_picture(decoded, image));
    EXPECT_EQ(decoded.getFormat(), juce::Image::RGB);

    const auto screen = framework_decode(rsrc_screen);
    juce::MemoryOutputStream framework_written, ours_written;
    ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(screen, framework_written));
    ASSERT_TRUE(Picture::encode(screen, ours_written));
    EXPECT_LT(ours_written.getDataSize(), framework_written.getDataSize());
    EXPECT_TRUE(same_picture(Picture::decode(resource_of(ours_written)), screen));
}

// A picture with transparency is read by the framework's decoder, whole or in areas.
TEST(Picture, APictureWithTransparencyIsLeftToTheFramework)
{
    juce::MemoryOutputStream written;
    ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(gradient(juce::Image::ARGB, 40, 30), written));
    const auto png = resource_of(written);
    const auto expected = framework_decode(png);
    ASSERT_TRUE(expected.hasAlphaChannel());

    EXPECT_TRUE(same_picture(Picture::decode(png), expected));
    const auto areas = Picture::decode_areas(png, {{5, 5, 10, 10}, {35, 25, 10, 10}});
    EXPECT_TRUE(same_picture(areas[0], expected.getClippedImage({5, 5, 10, 10})));
    EXPECT_TRUE(same_picture(areas[1], expected.getClippedImage({35, 25, 5, 5})));
}

// Damaged data gives invalid images, one per area asked for, and nothing else.
TEST(Picture, DamagedDataGivesInvalidImages)
{
    const juce::MemoryBlock whole(rsrc_screen.data, (size_t)rsrc_screen.size);
    const auto cut = [&](size_t bytes) { return juce::MemoryBlock(whole.getData(), bytes); };
    auto scrambled = whole;
    for (size_t i = 200; i < 400; ++i)
        scrambled[i] = (char)(scrambled[i] ^ 0x5a);

    const struct
    {
        const char* what;
        juce::MemoryBlock data;
        bool header_intact;
    } cases[]{
        {"nothing", {}, false},
        {"not a picture", juce::MemoryBlock("GIF89a and then some more bytes", 31), false},
        {"the signature only", cut(8), false},
        {"cut after the header", cut(40), true},
        {"cut half way", cut(whole.getSize() / 2), true},
        {"scrambled compressed data", scrambled, true},
    };
    for (const auto& c : cases)
    {
        const auto png = resource_of(c.data);
        EXPECT_FALSE(Picture::decode(png).isValid()) << c.what;
        const auto areas = Picture::decode_areas(png, {{0, 0, 10, 10}, {20, 20, 5, 5}});
        ASSERT_EQ(areas.size(), 2u) << c.what;
        EXPECT_FALSE(areas[0].isValid() || areas[1].isValid()) << c.what;
        EXPECT_EQ(!Picture::bounds(png).isEmpty(), c.header_intact) << c.what;
    }
    EXPECT_FALSE(Picture::decode({nullptr, 0}).isValid());
}

namespace
{
// What a graphics context over a copy of the background shows once the picture is drawn at
// (x, y) through the clip, by the picture itself or by its image.
juce::Image drawn(const juce::Image& background, const std::function<void(juce::Graphics&)>& draw,
                  juce::Rectangle<int> clip, float scale)
{
    auto out = background.createCopy();
    juce::Graphics g(out);
    g.addTransform(juce::AffineTransform::scale(scale));
    g.reduceClipRegion(clip);
    draw(g);
    return out;
}

// Rows of many colours each: the first 300 rows have 200 colours (so the palettes
// must change between bands), the last one 600 colours (more than any palette holds).
juce::Image many_colours()
{
    juce::Image image(juce::Image::RGB, 600, 301, false);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const int shade = y == 300 ? x : (x % 200) + y;
            image.setPixelAt(
                x, y, juce::Colour((juce::uint8)(shade & 0xff), (juce::uint8)(shade >> 8), (juce::uint8)y));
        }
    return image;
}
} // namespace

// Kept at a byte a pixel, the panel's pictures, the connect picture and pictures of
// more colours than a palette holds give back every pixel, and draw exactly as their
// images draw: whole, through clips that cut strips of rows, and scaled.
TEST(Picture, PalettePicturesDrawAsTheirImagesDo)
{
    const auto screen = framework_decode(rsrc_screen);
    const auto highlight = framework_decode(rsrc_screen_highlight);
    const juce::Rectangle<int> knob{48, 163, 66, 67};
    struct Case
    {
        const char* what;
        juce::Image image;
        PalettePicture picture;
        bool few_colours = true;
    };
    const std::vector<Case> cases{
        {"the panel", screen, Picture::decode_palette(rsrc_screen)},
        {"a highlighted knob", highlight.getClippedImage(knob).createCopy(),
         std::move(Picture::decode_palette_areas(rsrc_screen_highlight, {knob})[0])},
        {"the connect picture", framework_decode(rsrc_connect), Picture::decode_palette(rsrc_connect)},
        {"many colours", many_colours(), PalettePicture::of(many_colours()), false},
        {"a gradient", gradient(juce::Image::RGB, 90, 70),
         PalettePicture::of(gradient(juce::Image::RGB, 90, 70)), false},
    };
    const auto background = gradient(juce::Image::ARGB, 1200, 500);
    for (const auto& c : cases)
    {
        ASSERT_TRUE(c.picture.is_valid()) << c.what;
        EXPECT_TRUE(same_picture(c.picture.to_image(), c.image)) << c.what;
        if (c.few_colours)
        {
            EXPECT_LT(c.picture.bytes() * 2, (size_t)(c.image.getWidth() * c.image.getHeight() * 3))
                << c.what;
        }
        for (const auto clip : {juce::Rectangle<int>{0, 0, 1200, 500}, juce::Rectangle<int>{37, 15, 61, 50},
                                juce::Rectangle<int>{10, 47, 300, 3}, juce::Rectangle<int>{2, 2, 1, 1}})
            for (const float scale : {1.0f, 2.0f})
            {
                const auto ours = drawn(
                    background, [&](juce::Graphics& g) { c.picture.draw(g, 7, 5); }, clip, scale);
                const auto theirs = drawn(
                    background, [&](juce::Graphics& g) { g.drawImageAt(c.image, 7, 5); }, clip, scale);
                EXPECT_TRUE(same_picture(ours, theirs))
                    << c.what << " clipped to " << clip.toString() << " at " << scale;
            }
    }
}
