#include "resources/PalettePicture.h"

#include <cstring>

namespace
{
constexpr int RGB_BYTES = 3;
constexpr size_t MAX_COLOURS = 256;
// A power of two well above the colours a band may have.
constexpr size_t TABLE_SIZE = 1024;
// Rows expanded at a time when drawn.
constexpr int STRIP_ROWS = 16;

std::uint32_t colour_at(const std::uint8_t* p)
{
    return (std::uint32_t)p[0] | ((std::uint32_t)p[1] << 8) | ((std::uint32_t)p[2] << 16);
}

size_t slot_of(std::uint32_t colour)
{
    return (size_t)((colour * 2654435761u) >> 22) & (TABLE_SIZE - 1);
}
} // namespace

PalettePicture::PalettePicture(int width, int height)
    : w(juce::jmax(0, width)), h(w > 0 ? juce::jmax(0, height) : 0)
{
}

PalettePicture PalettePicture::of(const juce::Image& image)
{
    if (!image.isValid())
        return {};
    PalettePicture picture(image.getWidth(), image.getHeight());
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    std::vector<std::uint8_t> row((size_t)image.getWidth() * RGB_BYTES);
    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            juce::PixelRGB pixel;
            pixel.set(juce::PixelARGB(pixels.getPixelColour(x, y).getPixelARGB()));
            std::memcpy(row.data() + (size_t)x * RGB_BYTES, &pixel, RGB_BYTES);
        }
        picture.add_row(row.data());
    }
    return picture;
}

void PalettePicture::start_band()
{
    bands.push_back({rows_added, 0, {}, {}});
    // Room for every row left: the pages never written take no memory, and the
    // band is never copied as it grows.
    bands.back().pixels.reserve((size_t)(h - rows_added) * (size_t)w);
    colour_keys.assign(TABLE_SIZE, 0);
    colour_slots.assign(TABLE_SIZE, 0);
}

bool PalettePicture::add_to_band(Band& band, const std::uint8_t* rgb)
{
    const auto colours_before = band.palette.size();
    const auto pixels_before = band.pixels.size();
    band.pixels.resize(pixels_before + (size_t)w);
    auto* out = band.pixels.data() + pixels_before;
    std::uint32_t last_colour = 0xffffffff;
    std::uint8_t last_index = 0;
    for (int x = 0; x < w; ++x)
    {
        const auto colour = colour_at(rgb + (size_t)x * RGB_BYTES);
        if (colour != last_colour)
        {
            auto slot = slot_of(colour);
            while (colour_keys[slot] != 0 && colour_keys[slot] != colour + 1)
                slot = (slot + 1) & (TABLE_SIZE - 1);
            if (colour_keys[slot] == 0)
            {
                if (band.palette.size() == MAX_COLOURS * RGB_BYTES)
                {
                    // Too many colours: the band ends before this row. Its table
                    // is not needed again, as a new band follows.
                    band.palette.resize(colours_before);
                    band.pixels.resize(pixels_before);
                    return false;
                }
                colour_keys[slot] = colour + 1;
                colour_slots[slot] = (std::uint8_t)(band.palette.size() / RGB_BYTES);
                band.palette.insert(band.palette.end(), rgb + (size_t)x * RGB_BYTES,
                                    rgb + (size_t)x * RGB_BYTES + RGB_BYTES);
            }
            last_colour = colour;
            last_index = colour_slots[slot];
        }
        out[x] = last_index;
    }
    ++band.rows;
    return true;
}

void PalettePicture::add_row(const std::uint8_t* rgb)
{
    if (rows_added >= h)
        return;
    const bool band_open = !bands.empty() && !bands.back().palette.empty();
    if (!band_open || !add_to_band(bands.back(), rgb))
    {
        start_band();
        if (!add_to_band(bands.back(), rgb))
        {
            // A row of more than 256 colours: kept as it is, in a band of its own.
            auto& band = bands.back();
            band.palette.clear();
            band.pixels.assign(rgb, rgb + (size_t)w * RGB_BYTES);
            band.rows = 1;
        }
    }
    if (++rows_added == h)
    {
        colour_keys = {};
        colour_slots = {};
    }
}

void PalettePicture::expand(const juce::Rectangle<int>& area, const juce::Image::BitmapData& out) const
{
    auto band = bands.begin();
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        while (y >= band->first_row + band->rows)
            ++band;
        auto* line = out.getLinePointer(y - area.getY());
        const auto at = (size_t)(y - band->first_row) * (size_t)w + (size_t)area.getX();
        if (band->palette.empty())
        {
            std::memcpy(line, band->pixels.data() + at * RGB_BYTES, (size_t)area.getWidth() * RGB_BYTES);
            continue;
        }
        const auto* indices = band->pixels.data() + at;
        const auto* palette = band->palette.data();
        for (int x = 0; x < area.getWidth(); ++x)
            std::memcpy(line + (size_t)x * RGB_BYTES, palette + (size_t)indices[x] * RGB_BYTES, RGB_BYTES);
    }
}

void PalettePicture::draw(juce::Graphics& g, int x, int y) const
{
    if (!is_valid())
        return;
    if (g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f)
    {
        // Resampled, pixels near a strip's edges would not come out as those of
        // the whole image.
        g.drawImageAt(to_image(), x, y);
        return;
    }
    const auto area = g.getClipBounds().getIntersection({x, y, w, h}).translated(-x, -y);
    if (area.isEmpty())
        return;
    juce::Image scratch(juce::Image::RGB, area.getWidth(), juce::jmin(area.getHeight(), STRIP_ROWS), false);
    for (int top = area.getY(); top < area.getBottom(); top += STRIP_ROWS)
    {
        const juce::Rectangle<int> strip(area.getX(), top, area.getWidth(),
                                         juce::jmin(STRIP_ROWS, area.getBottom() - top));
        const auto part = scratch.getClippedImage(strip.withZeroOrigin());
        expand(strip, juce::Image::BitmapData(part, juce::Image::BitmapData::writeOnly));
        g.drawImageAt(part, x + strip.getX(), y + strip.getY());
    }
}

juce::Image PalettePicture::to_image() const
{
    if (!is_valid())
        return {};
    juce::Image image(juce::Image::RGB, w, h, false);
    expand(bounds(), juce::Image::BitmapData(image, juce::Image::BitmapData::writeOnly));
    return image;
}

size_t PalettePicture::bytes() const
{
    size_t total = 0;
    for (const auto& band : bands)
        total += band.palette.size() + band.pixels.size();
    return total;
}
