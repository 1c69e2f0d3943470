#pragma once

#include "resources/PalettePicture.h"
#include "resources/Resource.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Decodes an embedded PNG picture with libpng, a row at a time, straight into the
// images that keep it. The framework's decoder first expands a whole picture to
// four bytes a pixel and then copies it; for the panel pictures that doubled the
// time and the memory they cost at start. Opaque pictures become RGB images; a
// picture with transparency is left to the framework's decoder.
class Picture
{
public:
    // The whole picture; an invalid image when the data is not a readable PNG.
    static juce::Image decode(const Resource& png);

    // The given areas of the picture, each as an image of its own, in the order
    // given. An area is clipped to the picture; one wholly outside it gives an
    // invalid image. All invalid when the data is not a readable PNG.
    static std::vector<juce::Image> decode_areas(const Resource& png,
                                                 const std::vector<juce::Rectangle<int>>& areas);

    // As decode(), kept at one byte a pixel (see PalettePicture).
    static PalettePicture decode_palette(const Resource& png);

    // As decode_areas(), each area kept at one byte a pixel (see PalettePicture):
    // for pictures drawn often but of few colours, a third of the memory.
    static std::vector<PalettePicture> decode_palette_areas(const Resource& png,
                                                            const std::vector<juce::Rectangle<int>>& areas);

    // Writes an image as an opaque 8-bit RGB PNG without row filters, compressed as
    // tightly as zlib can. The program's pictures are large flat areas and repeated
    // shapes: so written they are smaller than with the framework's writer and decode
    // about three times faster. False when the stream fails.
    static bool encode(const juce::Image& image, juce::OutputStream& out);

    // Width and height from the picture's header, without decoding it; empty when
    // the data does not start like a PNG.
    static juce::Rectangle<int> bounds(const Resource& png);
};
