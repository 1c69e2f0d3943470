#include "chrome/CustomLookAndFeel.h"

#include "chrome/FocusRing.h"
#include "chrome/Palette.h"
#include "resources/Resource.h"

namespace
{
constexpr float FONT_HEIGHT = 11.0f;
// The same radius serves the button's shadow, face and outline, so their corners match.
constexpr float CORNER = 7.0f;
} // namespace

CustomLookAndFeel::CustomLookAndFeel()
{
    // The stream reads the resource in place (false: no copy) and is needed only while the
    // typeface is being built from it.
    juce::MemoryInputStream stream(rsrc_font.data, (size_t)rsrc_font.size, false);
    typeface = new juce::CustomTypeface(stream);

    // Widgets look these ids up through findColour, so a colour set on a widget itself still takes
    // precedence over this table.
    const std::pair<int, juce::Colour> palette[]{
        {juce::Label::textColourId, BLACK_COLOUR},
        {juce::TextEditor::backgroundColourId, WHITE_COLOUR},
        {juce::TextEditor::textColourId, BLACK_COLOUR},
        {juce::TextEditor::highlightColourId, GREEN_COLOUR},
        {juce::TextEditor::highlightedTextColourId, BLACK_COLOUR},
        {juce::TextEditor::outlineColourId, WHITE_COLOUR},
        {juce::TextEditor::focusedOutlineColourId, GREEN_COLOUR},
        {juce::TextEditor::shadowColourId, BLACK_COLOUR},
        {juce::ComboBox::backgroundColourId, WHITE_COLOUR},
        {juce::ComboBox::textColourId, BLACK_COLOUR},
        {juce::ComboBox::outlineColourId, WHITE_COLOUR},
        {juce::ComboBox::buttonColourId, WHITE_COLOUR},
        {juce::ComboBox::arrowColourId, PINK_COLOUR},
        {juce::PopupMenu::backgroundColourId, LIGHT_COLOUR},
        {juce::PopupMenu::textColourId, BLACK_COLOUR},
        {juce::PopupMenu::headerTextColourId, BLACK_COLOUR},
        {juce::PopupMenu::highlightedBackgroundColourId, GREEN_COLOUR},
        {juce::PopupMenu::highlightedTextColourId, BLACK_COLOUR},
        {juce::TextButton::buttonColourId, LIGHT_COLOUR},
        {juce::TextButton::buttonOnColourId, GREEN_COLOUR},
        {juce::TextButton::textColourOffId, BLACK_COLOUR},
        {juce::TextButton::textColourOnId, BLACK_COLOUR},
    };
    for (const auto& [id, colour] : palette)
        setColour(id, colour);
}

CustomLookAndFeel::~CustomLookAndFeel() = default;

// Static, so views can measure and draw text without holding the look and feel; the font names no
// typeface, which getTypefaceForFont supplies.
juce::Font CustomLookAndFeel::getFont()
{
    return juce::Font(FONT_HEIGHT, juce::Font::plain);
}

juce::Typeface::Ptr CustomLookAndFeel::getTypefaceForFont(const juce::Font&)
{
    return typeface;
}

// The face sits 2.5 pixels above and left of its shadow; both are 4 pixels smaller
// than the button. Hovering changes nothing.
void CustomLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                             bool, bool isButtonDown)
{
    const auto w = (float)button.getWidth() - 4.0f;
    const auto h = (float)button.getHeight() - 4.0f;
    g.setColour(DARK_COLOUR);
    g.fillRoundedRectangle(3.0f, 3.0f, w, h, CORNER);
    g.setColour(isButtonDown ? GREEN_COLOUR : LIGHT_COLOUR);
    g.fillRoundedRectangle(0.5f, 0.5f, w, h, CORNER);
    g.setColour(DARK_COLOUR);
    g.drawRoundedRectangle(0.5f, 0.5f, w, h, CORNER, 1.0f);
    if (FocusRing::shows_on(button))
        draw_focus_ring(g, {0.5f, 0.5f, w, h});
}

void CustomLookAndFeel::draw_focus_ring(juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour(PINK_COLOUR);
    g.drawRoundedRectangle(area.reduced(1.0f), CORNER - 1.0f, 2.0f);
}

void CustomLookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont(getFont());
    g.setColour(BLACK_COLOUR);
    // The text box is two pixels smaller than the button, which keeps the label near the middle of
    // the raised face. The last argument, false, cuts off text that is too long without adding an
    // ellipsis.
    g.drawText(button.getButtonText(), 0, 1, button.getWidth() - 2, button.getHeight() - 2,
               juce::Justification::centred, false);
}

juce::Path CustomLookAndFeel::getTickShape(float height)
{
    juce::Path tick;
    tick.addEllipse(0.0f, 0.0f, height, height);
    return tick;
}

void CustomLookAndFeel::drawTextEditorOutline(juce::Graphics& g, int width, int height,
                                              juce::TextEditor& editor)
{
    // A disabled editor gets no outline at all.
    if (!editor.isEnabled())
        return;
    // A read-only editor keeps the plain outline even with the focus, since typing would not
    // change it.
    const bool focused = editor.hasKeyboardFocus(true) && !editor.isReadOnly();
    g.setColour(editor.findColour(focused ? juce::TextEditor::focusedOutlineColourId
                                          : juce::TextEditor::outlineColourId));
    g.drawRect(0, 0, width, height, 1);
}

void CustomLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int, int)
{
    g.fillAll(findColour(juce::PopupMenu::backgroundColourId));
}

juce::Font CustomLookAndFeel::getPopupMenuFont()
{
    return getFont();
}

void CustomLookAndFeel::drawMenuBarBackground(juce::Graphics& g, int, int, bool, juce::MenuBarComponent&)
{
    g.fillAll(findColour(juce::PopupMenu::backgroundColourId));
}

juce::Font CustomLookAndFeel::getMenuBarFont(juce::MenuBarComponent&, int, const juce::String&)
{
    return getFont();
}

void CustomLookAndFeel::drawComboBox(juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX,
                                     int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    g.fillAll(box.findColour(juce::ComboBox::backgroundColourId));

    // Focus shows in the outline only while the box is enabled.
    g.setColour(box.isEnabled() && box.hasKeyboardFocus(false)
                    ? GREEN_COLOUR
                    : box.findColour(juce::ComboBox::outlineColourId));
    g.drawRect(0, 0, width, height, 1);

    // Button area and arrow are half transparent until the box is pressed.
    const float alpha = isButtonDown ? 1.0f : 0.5f;
    g.setColour(box.findColour(juce::ComboBox::buttonColourId).withAlpha(alpha));
    g.fillRect(buttonX + 1, buttonY + 1, buttonW - 2, buttonH - 2);

    // A disabled box shows no arrow; everything above is still drawn.
    if (!box.isEnabled())
        return;
    const auto x = (float)buttonX;
    const auto y = (float)buttonY;
    const auto w = (float)buttonW;
    const auto h = (float)buttonH;
    juce::Path arrow;
    // The triangle points down: in a 20 by 20 button at the origin the tip is at (10, 12) and the
    // upper corners are at (14, 8) and (6, 8).
    arrow.addTriangle(x + 0.5f * w, y + 0.6f * h, x + 0.7f * w, y + 0.4f * h, x + 0.3f * w, y + 0.4f * h);
    g.setColour(box.findColour(juce::ComboBox::arrowColourId).withAlpha(alpha));
    g.fillPath(arrow);
}

juce::Font CustomLookAndFeel::getComboBoxFont(juce::ComboBox&)
{
    return getFont();
}

juce::Font CustomLookAndFeel::getLabelFont(juce::Label&)
{
    return getFont();
}
