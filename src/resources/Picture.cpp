#include "resources/Picture.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace
{
constexpr int RGB_BYTES = 3;

// Where the decoded rows go.
class RowSink
{
public:
    virtual ~RowSink() = default;
    // Told the picture's size before the first row; returns the buffer each row is
    // read into (width * RGB_BYTES bytes), or null to stop.
    virtual png_bytep start(int width, int height) = 0;
    // The row y is in the buffer.
    virtual void take(int y) = 0;
};

// The compressed picture, read through libpng's input callback.
struct Source
{
    const png_byte* data;
    size_t size;
    size_t at;
};

void read_data(png_structp png, png_bytep out, size_t count)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (count > source->size - source->at)
        png_error(png, "the picture is truncated");
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
}

// A damaged embedded picture is reported by its invalid image, not on the console.
[[noreturn]] void on_error(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

// The libpng structures of one decoding.
class Decoder
{
public:
    Decoder()
        : png(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning))
        , info(png != nullptr ? png_create_info_struct(png) : nullptr)
    {
    }
    ~Decoder() { png_destroy_read_struct(&png, &info, nullptr); }

    bool ok() const { return png != nullptr && info != nullptr; }

    png_structp png;
    png_infop info;

    JUCE_DECLARE_NON_COPYABLE(Decoder)
};

enum class Result
{
    DONE,
    FAILED,
    // Transparency, or interlaced rows: the framework's decoder reads these.
    LEFT_TO_FRAMEWORK,
};

// Reads the picture row by row into the sink as 8-bit RGB in the byte order of
// the framework's RGB pixels. libpng leaves this function by longjmp on an error,
// so nothing here may need destroying.
Result read_rows(Decoder& decoder, Source& source, RowSink& sink)
{
    png_structp png = decoder.png;
    png_infop info = decoder.info;
    if (setjmp(png_jmpbuf(png)) != 0)
        return Result::FAILED;

    png_set_read_fn(png, &source, read_data);
    png_read_info(png, info);
    const auto colour_type = png_get_color_type(png, info);
    if ((colour_type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0)
        return Result::LEFT_TO_FRAMEWORK;
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
        return Result::LEFT_TO_FRAMEWORK;

    png_set_strip_16(png);
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    if (juce::PixelRGB::indexB == 0)
        png_set_bgr(png);
    png_read_update_info(png, info);
    if (png_get_channels(png, info) != RGB_BYTES || png_get_bit_depth(png, info) != 8)
        return Result::FAILED;

    const auto width = (int)png_get_image_width(png, info);
    const auto height = (int)png_get_image_height(png, info);
    png_bytep row = sink.start(width, height);
    if (row == nullptr)
        return Result::FAILED;
    for (int y = 0; y < height; ++y)
    {
        png_read_row(png, row, nullptr);
        sink.take(y);
    }
    return Result::DONE;
}

// Copies the parts of each row that fall in the areas into an image per area.
class AreaSink : public RowSink
{
public:
    explicit AreaSink(const std::vector<juce::Rectangle<int>>& wanted) : areas(wanted) {}

    png_bytep start(int width, int height) override
    {
        if (width <= 0 || height <= 0)
            return nullptr;
        for (auto& area : areas)
        {
            area = area.getIntersection({width, height});
            images.push_back(area.isEmpty()
                                 ? juce::Image()
                                 : juce::Image(juce::Image::RGB, area.getWidth(), area.getHeight(), false));
        }
        for (auto& image : images)
            pixels.push_back(image.isValid() ? std::make_unique<juce::Image::BitmapData>(
                                                   image, juce::Image::BitmapData::writeOnly)
                                             : nullptr);
        row.resize((size_t)width * RGB_BYTES);
        return row.data();
    }

    void take(int y) override
    {
        for (size_t i = 0; i < areas.size(); ++i)
        {
            const auto& area = areas[i];
            if (pixels[i] != nullptr && y >= area.getY() && y < area.getBottom())
                std::memcpy(pixels[i]->getLinePointer(y - area.getY()),
                            row.data() + (size_t)area.getX() * RGB_BYTES,
                            (size_t)area.getWidth() * RGB_BYTES);
        }
    }

    // The images, once every row has been taken.
    std::vector<juce::Image> finish()
    {
        pixels.clear();
        return std::move(images);
    }

private:
    std::vector<juce::Rectangle<int>> areas;
    std::vector<juce::Image> images;
    std::vector<std::unique_ptr<juce::Image::BitmapData>> pixels;
    std::vector<png_byte> row;
};

// Adds the parts of each row that fall in the areas to a palette picture per area.
class PaletteSink : public RowSink
{
public:
    explicit PaletteSink(const std::vector<juce::Rectangle<int>>& wanted) : areas(wanted) {}

    png_bytep start(int width, int height) override
    {
        if (width <= 0 || height <= 0)
            return nullptr;
        for (auto& area : areas)
        {
            area = area.getIntersection({width, height});
            pictures.push_back(area.isEmpty() ? PalettePicture()
                                              : PalettePicture(area.getWidth(), area.getHeight()));
        }
        row.resize((size_t)width * RGB_BYTES);
        return row.data();
    }

    void take(int y) override
    {
        for (size_t i = 0; i < areas.size(); ++i)
            if (y >= areas[i].getY() && y < areas[i].getBottom())
                pictures[i].add_row(row.data() + (size_t)areas[i].getX() * RGB_BYTES);
    }

    // The pictures, once every row has been taken.
    std::vector<PalettePicture> finish() { return std::move(pictures); }

private:
    std::vector<juce::Rectangle<int>> areas;
    std::vector<PalettePicture> pictures;
    std::vector<png_byte> row;
};

void write_data(png_structp png, png_bytep data, size_t count)
{
    auto* out = static_cast<juce::OutputStream*>(png_get_io_ptr(png));
    if (!out->write(data, count))
        png_error(png, "the stream failed");
}

void flush_data(png_structp) {}

// Writes the image as a PNG; false on any error. As in
// read_rows(), nothing here may need destroying.
bool write_rows(png_structp png, png_infop info, juce::OutputStream& out,
                const juce::Image::BitmapData& pixels, png_bytep row)
{
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_set_write_fn(png, &out, write_data, flush_data);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, (png_uint_32)pixels.width, (png_uint_32)pixels.height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < pixels.height; ++y)
    {
        for (int x = 0; x < pixels.width; ++x)
        {
            const auto colour = pixels.getPixelColour(x, y);
            row[x * RGB_BYTES] = colour.getRed();
            row[x * RGB_BYTES + 1] = colour.getGreen();
            row[x * RGB_BYTES + 2] = colour.getBlue();
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

juce::Image framework_decode(const Resource& png)
{
    return juce::ImageFileFormat::loadFrom(png.data, (size_t)png.size);
}
} // namespace

juce::Image Picture::decode(const Resource& png)
{
    const auto size = bounds(png);
    if (size.isEmpty())
        return {};
    return decode_areas(png, {size})[0];
}

std::vector<juce::Image> Picture::decode_areas(const Resource& png,
                                               const std::vector<juce::Rectangle<int>>& areas)
{
    Decoder decoder;
    if (png.data != nullptr && png.size > 0 && decoder.ok())
    {
        Source source{reinterpret_cast<const png_byte*>(png.data), (size_t)png.size, 0};
        AreaSink sink(areas);
        switch (read_rows(decoder, source, sink))
        {
            case Result::DONE:
                return sink.finish();
            case Result::LEFT_TO_FRAMEWORK:
            {
                const auto whole = framework_decode(png);
                std::vector<juce::Image> images;
                for (const auto& area : areas)
                {
                    const auto clipped = area.getIntersection(whole.getBounds());
                    images.push_back(clipped.isEmpty() ? juce::Image()
                                                       : whole.getClippedImage(clipped).createCopy());
                }
                return images;
            }
            case Result::FAILED:
                break;
        }
    }
    return std::vector<juce::Image>(areas.size());
}

PalettePicture Picture::decode_palette(const Resource& png)
{
    const auto size = bounds(png);
    if (size.isEmpty())
        return {};
    return std::move(decode_palette_areas(png, {size})[0]);
}

std::vector<PalettePicture> Picture::decode_palette_areas(const Resource& png,
                                                          const std::vector<juce::Rectangle<int>>& areas)
{
    Decoder decoder;
    if (png.data != nullptr && png.size > 0 && decoder.ok())
    {
        Source source{reinterpret_cast<const png_byte*>(png.data), (size_t)png.size, 0};
        PaletteSink sink(areas);
        switch (read_rows(decoder, source, sink))
        {
            case Result::DONE:
                return sink.finish();
            case Result::LEFT_TO_FRAMEWORK:
            {
                std::vector<PalettePicture> pictures;
                for (const auto& image : decode_areas(png, areas))
                    pictures.push_back(PalettePicture::of(image));
                return pictures;
            }
            case Result::FAILED:
                break;
        }
    }
    return std::vector<PalettePicture>(areas.size());
}

bool Picture::encode(const juce::Image& image, juce::OutputStream& out)
{
    if (!image.isValid())
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    std::vector<png_byte> row((size_t)image.getWidth() * RGB_BYTES);
    const bool written = info != nullptr && write_rows(png, info, out, pixels, row.data());
    png_destroy_write_struct(&png, &info);
    return written;
}

juce::Rectangle<int> Picture::bounds(const Resource& png)
{
    // The eight-byte signature, then the IHDR chunk: its length, its name, the
    // width and the height, each four bytes, most significant first.
    constexpr int HEADER = 24;
    if (png.data == nullptr || png.size < HEADER)
        return {};
    const auto* bytes = reinterpret_cast<const png_byte*>(png.data);
    if (png_sig_cmp(bytes, 0, 8) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return {};
    const auto width = png_get_uint_32(bytes + 16);
    const auto height = png_get_uint_32(bytes + 20);
    if (width == 0 || height == 0 || width > 65535 || height > 65535)
        return {};
    return {(int)width, (int)height};
}
