// Draws the editor's pictures from the control layout and serialises its typeface.
//
//     zelta_artwork OUTPUT_DIRECTORY [FONT_FILE]
//
// writes screen.png, screen_highlight.png, about.png, connect.png, the program's
// icon icon.png and font.bin into OUTPUT_DIRECTORY (normally src/resources).
// FONT_FILE defaults to DejaVu Sans Bold from Debian's fonts-dejavu-core.

#include "chrome/Palette.h"
#include "layout/ControlList.h"
#include "resources/Picture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cmath>
#include <iostream>

namespace
{
constexpr int SCREEN_WIDTH = 1100;
constexpr int SCREEN_HEIGHT = 438;

const juce::Colour GROUND{(juce::uint8)225, (juce::uint8)226, (juce::uint8)226};
const juce::Colour FACE_GREY{(juce::uint8)146, (juce::uint8)148, (juce::uint8)151};
const juce::Colour DEEP_GREY{(juce::uint8)96, (juce::uint8)97, (juce::uint8)100};
const juce::Colour KNOB_BODY{(juce::uint8)204, (juce::uint8)205, (juce::uint8)207};
const juce::Colour PLATE{(juce::uint8)212, (juce::uint8)213, (juce::uint8)214};
const juce::Colour HATCH{(juce::uint8)196, (juce::uint8)197, (juce::uint8)199};
const juce::Colour HIGHLIGHT{(juce::uint8)123, (juce::uint8)190, (juce::uint8)50};

// Codes of the C0 and C1 control characters get empty, zero-width glyphs.
bool is_control_code(int c)
{
    return c < 32 || (c >= 127 && c < 160);
}

// The typeface of the editor: the outlines, advances and kerning pairs of the
// source font for the codes 1 to 255, with a fixed ascent so that every text sits
// on the same baseline whichever font file it was made from.
std::unique_ptr<juce::CustomTypeface> make_typeface(juce::Typeface& source)
{
    auto typeface = std::make_unique<juce::CustomTypeface>();
    typeface->setCharacteristics(source.getName(), 0.77f, true, false, ' ');

    std::array<float, 256> widths{};
    for (int c = 1; c <= 255; ++c)
    {
        juce::Path outline;
        if (!is_control_code(c))
        {
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            source.getGlyphPositions(juce::String::charToString((juce::juce_wchar)c), glyphs, offsets);
            if (glyphs.size() == 1)
            {
                source.getOutlineForGlyph(glyphs.getFirst(), outline);
                widths[(size_t)c] = offsets[1];
            }
        }
        typeface->addGlyph((juce::juce_wchar)c, outline, widths[(size_t)c]);
    }

    // Only the pairs the source really kerns are kept.
    for (int first = 33; first <= 255; ++first)
    {
        for (int second = 33; second <= 255; ++second)
        {
            if (is_control_code(first) || is_control_code(second))
                continue;
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            source.getGlyphPositions(juce::String::charToString((juce::juce_wchar)first) +
                                         juce::String::charToString((juce::juce_wchar)second),
                                     glyphs, offsets);
            const float kerning = offsets[1] - widths[(size_t)first];
            if (offsets.size() == 3 && std::abs(kerning) > 1.0e-5f)
                typeface->addKerningPair((juce::juce_wchar)first, (juce::juce_wchar)second, kerning);
        }
    }
    return typeface;
}

juce::Font font_of(const juce::Typeface::Ptr& typeface, float height)
{
    return juce::Font(typeface).withHeight(height);
}

// Lines of lettering centred across the picture, each line_height below the last.
void draw_lines(juce::Graphics& g, const juce::Font& font, juce::Colour colour, int top, int line_height,
                std::initializer_list<const char*> lines)
{
    g.setColour(colour);
    g.setFont(font);
    for (const auto* line : lines)
    {
        g.drawText(line, 0, top, g.getClipBounds().getRight(), line_height, juce::Justification::centred,
                   false);
        top += line_height;
    }
}

// The colours that tell the two panel pictures apart: the ticks, scales and pads
// of the controls, and the face of the pads.
struct ControlColours
{
    juce::Colour marks;
    juce::Colour pad;
};

// A ring of ticks over the knob's travel, 45 to 315 degrees clockwise from
// straight down, and the knob's body inside it.
void draw_knob(juce::Graphics& g, juce::Point<float> centre, const ControlColours& colours)
{
    constexpr int TICKS = 11;
    for (int i = 0; i < TICKS; ++i)
    {
        const float angle = juce::degreesToRadians(45.0f + 270.0f * (float)i / (float)(TICKS - 1));
        const bool end = i == 0 || i == TICKS - 1 || i == TICKS / 2;
        const juce::Point<float> direction(-std::sin(angle), std::cos(angle));
        const auto inner = centre + direction * (end ? 20.0f : 21.5f);
        const auto outer = centre + direction * 27.0f;
        g.setColour(colours.marks);
        g.drawLine({inner, outer}, end ? 3.0f : 2.0f);
    }
    const auto body = juce::Rectangle<float>(34.0f, 34.0f).withCentre(centre);
    g.setColour(KNOB_BODY);
    g.fillEllipse(body);
    g.setColour(FACE_GREY);
    g.drawEllipse(body.reduced(0.75f), 1.5f);
}

// A slot along the cap's travel and a scale of eleven ticks beside it: to the left
// of a vertical slider, above and below a horizontal one.
void draw_slider(juce::Graphics& g, juce::Rectangle<int> travel, const ControlColours& colours)
{
    const auto line = travel.toFloat();
    const bool vertical = line.getHeight() > line.getWidth();
    g.setColour(colours.marks);
    if (vertical)
        g.fillRoundedRectangle(line.getX() - 2.0f, line.getY() - 3.0f, 4.0f, line.getHeight() + 6.0f, 2.0f);
    else
        g.fillRoundedRectangle(line.getX(), line.getY() - 2.0f, line.getWidth(), 4.0f, 2.0f);

    constexpr int TICKS = 11;
    for (int i = 0; i < TICKS; ++i)
    {
        const bool major = i % 5 == 0;
        const float length = major ? 16.0f : 10.0f;
        const float along = (float)i / (float)(TICKS - 1);
        if (vertical)
        {
            const float y = line.getY() + line.getHeight() * along;
            const float right = line.getX() - 28.0f;
            g.drawLine(right - length, y, right, y, major ? 2.0f : 1.5f);
        }
        else
        {
            const float x = line.getX() + line.getWidth() * along;
            for (const float side : {-1.0f, 1.0f})
            {
                const float start = line.getY() + side * 18.0f;
                g.drawLine(x, start, x, start + side * length * 0.6f, major ? 2.0f : 1.5f);
            }
        }
    }
}

// A pad of the grid with the LED under it.
void draw_pad(juce::Graphics& g, juce::Rectangle<int> area, const ControlColours& colours)
{
    const auto pad = area.toFloat().reduced(2.0f);
    g.setColour(colours.pad);
    g.fillRoundedRectangle(pad, 5.0f);
    g.setColour(colours.marks);
    g.drawRoundedRectangle(pad.reduced(1.0f), 4.0f, 2.0f);
    g.setColour(FACE_GREY);
    g.fillEllipse(juce::Rectangle<float>(6.0f, 6.0f).withCentre({pad.getCentreX(), pad.getBottom() - 8.0f}));
}

// The plate under the pads: a rounded, hatched area around the buttons' rectangles.
void draw_plate(juce::Graphics& g, const ControlList& layout)
{
    juce::Rectangle<int> pads;
    for (int id = 0; id < layout.digital_count(); ++id)
        pads = id == 0 ? layout.find_digital(id)->image_rectangle()
                       : pads.getUnion(layout.find_digital(id)->image_rectangle());
    const auto plate = pads.toFloat().expanded(13.0f);

    juce::Path outline;
    outline.addRoundedRectangle(plate, 10.0f);
    g.setColour(PLATE);
    g.fillPath(outline);
    {
        juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(outline);
        g.setColour(HATCH);
        for (float x = plate.getX() - plate.getHeight(); x < plate.getRight(); x += 7.0f)
            g.drawLine(x, plate.getBottom(), x + plate.getHeight(), plate.getY(), 1.5f);
    }
    g.setColour(FACE_GREY);
    g.strokePath(outline, juce::PathStrokeType(1.5f));
}

// The controller's face. Every control is drawn clipped to its rectangle of the
// layout, so the two panel pictures differ only inside those rectangles.
juce::Image draw_panel(const ControlList& layout, const juce::Typeface::Ptr& typeface,
                       const ControlColours& colours)
{
    juce::Image image(juce::Image::RGB, SCREEN_WIDTH, SCREEN_HEIGHT, true);
    juce::Graphics g(image);
    g.fillAll(GROUND);

    const auto body = image.getBounds().toFloat().reduced(5.0f);
    g.setColour(FACE_GREY);
    g.drawRoundedRectangle(body, 16.0f, 2.0f);
    g.drawLine(489.0f, 24.0f, 489.0f, 414.0f, 1.0f);
    g.drawLine(656.0f, 24.0f, 656.0f, 414.0f, 1.0f);

    draw_plate(g, layout);

    for (int id = 0; id < layout.analog_count(); ++id)
    {
        const auto* control = layout.find_analog(id);
        juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(control->image_rectangle());
        const auto position = control->display_position();
        if (control->type() == KNOB)
            draw_knob(g, position.getCentre().toFloat(), colours);
        else
            draw_slider(g, position, colours);
    }
    for (int id = 0; id < layout.digital_count(); ++id)
    {
        const auto area = layout.find_digital(id)->image_rectangle();
        juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(area);
        draw_pad(g, area, colours);
    }

    const juce::Rectangle<int> logo(930, 360, 150, 40);
    g.setColour(DEEP_GREY);
    g.setFont(font_of(typeface, 44.0f));
    g.drawText("ZELTA", logo, juce::Justification::centredRight, false);
    g.setColour(FACE_GREY);
    g.setFont(font_of(typeface, 11.0f));
    g.drawText("USB MIDI CONTROLLER", logo.translated(0, 42).withHeight(14),
               juce::Justification::centredRight, false);
    return image;
}

// The controller's face made small, for the about and connect pictures.
void draw_miniature(juce::Graphics& g, const juce::Image& panel, juce::Rectangle<float> area)
{
    juce::Graphics::ScopedSaveState state(g);
    g.setColour(DARK_COLOUR.withAlpha(0.35f));
    g.fillRoundedRectangle(area.translated(3.0f, 3.0f), 6.0f);
    juce::Path outline;
    outline.addRoundedRectangle(area, 6.0f);
    g.reduceClipRegion(outline);
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    g.drawImage(panel, area, juce::RectanglePlacement::stretchToFit);
}

juce::Image draw_about(const juce::Image& panel, const juce::Typeface::Ptr& typeface)
{
    juce::Image image(juce::Image::RGB, 319, 395, true);
    juce::Graphics g(image);
    g.fillAll(LIGHT_COLOUR);

    draw_miniature(g, panel, {20.0f, 28.0f, 279.0f, 111.0f});

    draw_lines(g, font_of(typeface, 26.0f), DARK_COLOUR, 146, 30, {"ZELTA EDITOR"});
    // y 180 to 213 stays free: the about box writes the version and firmware there.

    g.setColour(GREEN_COLOUR);
    g.fillRect(110, 226, 99, 3);
    draw_lines(g, font_of(typeface, 13.0f), DARK_COLOUR, 244, 18,
               {"THE SETTINGS EDITOR FOR THE", "ZELTA USB MIDI CONTROLLER"});
    draw_lines(g, font_of(typeface, 11.0f), MID_COLOUR, 296, 16,
               {"28 KNOBS  -  6 SLIDERS  -  CROSS FADER", "24 BUTTONS WITH 24 LEDS"});
    draw_lines(g, font_of(typeface, 11.0f), PINK_COLOUR, 360, 14, {"CLICK TO CLOSE"});
    return image;
}

// A USB plug at the end of a cable, pointing right, its tip at tip.
void draw_plug(juce::Graphics& g, juce::Point<float> tip)
{
    const juce::Rectangle<float> shell(tip.x - 18.0f, tip.y - 8.0f, 18.0f, 16.0f);
    const juce::Rectangle<float> grip(shell.getX() - 26.0f, tip.y - 11.0f, 26.0f, 22.0f);
    g.setColour(DARK_COLOUR);
    g.fillRoundedRectangle(grip, 4.0f);
    g.setColour(MID_COLOUR);
    g.fillRect(shell);
    g.setColour(WHITE_COLOUR);
    g.fillRect(shell.reduced(4.0f, 5.0f));

    // The USB trident on the grip.
    const auto c = grip.getCentre();
    g.setColour(WHITE_COLOUR);
    g.drawLine(c.x - 8.0f, c.y, c.x + 8.0f, c.y, 1.5f);
    g.drawLine(c.x - 3.0f, c.y, c.x + 2.0f, c.y - 5.0f, 1.5f);
    g.drawLine(c.x - 1.0f, c.y, c.x + 4.0f, c.y + 5.0f, 1.5f);
    g.fillEllipse(c.x - 10.0f, c.y - 2.0f, 4.0f, 4.0f);
    g.fillRect(c.x + 1.0f, c.y - 7.0f, 3.0f, 3.0f);
    g.fillEllipse(c.x + 3.0f, c.y + 3.5f, 3.0f, 3.0f);
}

juce::Image draw_connect(const juce::Image& panel, const juce::Typeface::Ptr& typeface)
{
    juce::Image image(juce::Image::RGB, 331, 238, true);
    juce::Graphics g(image);
    g.fillAll(LIGHT_COLOUR);

    const juce::Rectangle<float> controller(14.0f, 36.0f, 200.0f, 80.0f);
    draw_miniature(g, panel, controller);

    // The cable leaves the controller's back and runs to the plug, with a pink
    // arrow pointing the plug at the computer.
    const juce::Point<float> socket(controller.getRight(), controller.getY() + 22.0f);
    const juce::Point<float> tip(300.0f, 76.0f);
    juce::Path cable;
    cable.startNewSubPath(socket);
    cable.cubicTo(socket.x + 40.0f, socket.y - 40.0f, tip.x - 90.0f, tip.y + 30.0f, tip.x - 44.0f, tip.y);
    g.setColour(DARK_COLOUR);
    g.strokePath(cable,
                 juce::PathStrokeType(5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    draw_plug(g, tip);

    juce::Path arrow;
    arrow.addArrow({tip.x - 20.0f, tip.y - 26.0f, tip.x + 14.0f, tip.y - 26.0f}, 4.0f, 13.0f, 10.0f);
    g.setColour(PINK_COLOUR);
    g.fillPath(arrow);

    draw_lines(g, font_of(typeface, 17.0f), DARK_COLOUR, 146, 22, {"CONNECT YOUR ZELTA"});
    draw_lines(g, font_of(typeface, 12.0f), MID_COLOUR, 176, 18,
               {"PLUG IT INTO A USB PORT OF THIS COMPUTER,", "THEN CHOOSE ITS MIDI PORTS BELOW"});
    return image;
}

// The program's icon: a card of the program's dialogs (light, with a dark
// outline and shadow) holding a knob, a slider with its cap selected green and
// three pads, the middle one lit pink as the live picture shows a pressed button.
// Drawn on a grid of 128 units, at any size.
juce::Image draw_icon(int size)
{
    juce::Image image(juce::Image::ARGB, size, size, true);
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale((float)size / 128.0f));

    const juce::Rectangle<float> card(6.0f, 6.0f, 112.0f, 112.0f);
    g.setColour(DARK_COLOUR.withAlpha(0.35f));
    g.fillRoundedRectangle(card.translated(4.0f, 4.0f), 14.0f);
    g.setColour(LIGHT_COLOUR);
    g.fillRoundedRectangle(card, 14.0f);
    g.setColour(DARK_COLOUR);
    g.drawRoundedRectangle(card.reduced(2.0f), 12.0f, 4.0f);

    const ControlColours colours{FACE_GREY, WHITE_COLOUR};
    const juce::Point<float> knob(44.0f, 44.0f);
    draw_knob(g, knob, colours);
    const float pointing = juce::degreesToRadians(225.0f);
    g.setColour(DARK_COLOUR);
    g.drawLine({knob, knob + juce::Point<float>(-std::sin(pointing), std::cos(pointing)) * 15.0f}, 3.0f);

    g.setColour(FACE_GREY);
    g.fillRoundedRectangle(91.0f, 18.0f, 4.0f, 52.0f, 2.0f);
    g.setColour(HIGHLIGHT);
    g.fillRoundedRectangle(81.0f, 46.0f, 24.0f, 9.0f, 2.0f);
    g.setColour(DARK_COLOUR);
    g.fillRect(81.0f, 50.0f, 24.0f, 1.5f);

    for (int i = 0; i < 3; ++i)
    {
        const ControlColours pad{FACE_GREY, i == 1 ? PINK_COLOUR : WHITE_COLOUR};
        draw_pad(g, {18 + i * 31, 78, 30, 30}, pad);
    }
    return image;
}

bool write_png(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    if (!out.openedOk() || !Picture::encode(image, out))
        return false;
    out.flush();
    return out.getStatus().wasOk();
}

bool write_typeface(juce::CustomTypeface& typeface, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    if (!out.openedOk() || !typeface.writeToStream(out))
        return false;
    out.flush();
    return out.getStatus().wasOk();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        std::cerr << "usage: zelta_artwork OUTPUT_DIRECTORY [FONT_FILE]\n";
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI framework;
    const juce::File output = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    const juce::File font_file = juce::File::getCurrentWorkingDirectory().getChildFile(
        argc > 2 ? argv[2] : "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");

    juce::MemoryBlock font_data;
    if (!font_file.loadFileAsData(font_data))
    {
        std::cerr << "cannot read " << font_file.getFullPathName() << "\n";
        return 1;
    }
    auto source = juce::Typeface::createSystemTypefaceFor(font_data.getData(), font_data.getSize());
    if (source == nullptr || source->getName().isEmpty())
    {
        std::cerr << font_file.getFullPathName() << " is not a font\n";
        return 1;
    }
    auto typeface = make_typeface(*source);
    const auto font_out = output.getChildFile("font.bin");
    if (!write_typeface(*typeface, font_out))
    {
        std::cerr << "cannot write " << font_out.getFullPathName() << "\n";
        return 1;
    }

    // The pictures are lettered with the typeface as the editor reads it back.
    juce::FileInputStream font_in(font_out);
    juce::Typeface::Ptr lettering = new juce::CustomTypeface(font_in);

    const auto& layout = ControlList::get();
    const auto screen = draw_panel(layout, lettering, {FACE_GREY, WHITE_COLOUR});
    const auto highlight = draw_panel(layout, lettering, {HIGHLIGHT, HIGHLIGHT});
    const std::pair<const char*, juce::Image> pictures[]{
        {"screen.png", screen},
        {"screen_highlight.png", highlight},
        {"about.png", draw_about(screen, lettering)},
        {"connect.png", draw_connect(screen, lettering)},
        {"icon.png", draw_icon(256)},
    };
    for (const auto& [name, image] : pictures)
    {
        if (!write_png(image, output.getChildFile(name)))
        {
            std::cerr << "cannot write " << output.getChildFile(name).getFullPathName() << "\n";
            return 1;
        }
    }
    std::cout << "wrote the pictures and the typeface into " << output.getFullPathName() << "\n";
    return 0;
}
