#include "resources/Picture.h"

#include <gtest/gtest.h>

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
