#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

// A picture of few colours kept at one byte a pixel: its rows in bands, each band
// with a palette of at most 256 colours (a single row of more colours is kept at
// three bytes a pixel). It draws as its image would, at a third of the memory:
// what the graphics context's clip needs is expanded a strip of rows at a time
// (on a scaled display, the whole picture at once).
class PalettePicture
{
public:
    PalettePicture() = default;
    // An empty picture of this size; its rows are then added from the top.
    PalettePicture(int width, int height);
    // The picture of an image (its alpha is not kept).
    static PalettePicture of(const juce::Image& image);

    // The next row: width pixels in the byte order of the framework's RGB pixels.
    void add_row(const std::uint8_t* rgb);

    // True once it has a size and every row.
    bool is_valid() const { return w > 0 && rows_added == h; }
    juce::Rectangle<int> bounds() const { return {w, h}; }

    // Draws the picture with its top left corner at (x, y) in the context's
    // coordinates, as Graphics::drawImageAt() draws its image.
    void draw(juce::Graphics& g, int x, int y) const;

    // The picture as an RGB image.
    juce::Image to_image() const;

    // The bytes its pixels and palettes take.
    size_t bytes() const;

private:
    struct Band
    {
        int first_row = 0;
        int rows = 0;
        // Three bytes a colour; empty for a band kept at three bytes a pixel.
        std::vector<std::uint8_t> palette;
        // One index a pixel, or three bytes a pixel where there is no palette.
        std::vector<std::uint8_t> pixels;
    };

    // Adds the row to the last band; false, leaving the band as it was, when its
    // palette would have more than 256 colours.
    bool add_to_band(Band& band, const std::uint8_t* rgb);
    void start_band();
    // The pixels of the area into the bitmap, whose size is the area's.
    void expand(const juce::Rectangle<int>& area, const juce::Image::BitmapData& out) const;

    int w = 0;
    int h = 0;
    int rows_added = 0;
    std::vector<Band> bands;
    // While rows are added: colour + 1 → palette index + 1 of the last band, by open addressing.
    std::vector<std::uint32_t> colour_keys;
    std::vector<std::uint8_t> colour_slots;
};
