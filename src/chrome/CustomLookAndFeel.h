#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's appearance: every text in the embedded bold typeface at one 11-pixel
// size, the palette's colours on the framework's widgets, and flat button faces
// with a dark drop shadow. One instance is installed as the default look and feel
// before any window exists.
class CustomLookAndFeel : public juce::LookAndFeel_V2
{
public:
    CustomLookAndFeel();
    ~CustomLookAndFeel() override;

    // The standard font: 11 pixels, plain; it renders in the embedded typeface.
    static juce::Font getFont();

    // The embedded typeface, whatever font is asked for.
    juce::Typeface::Ptr getTypefaceForFont(const juce::Font& font) override;

    // The ring around whatever has the keyboard focus while the keyboard moves it
    // (see FocusRing): two pixels of pink just inside area, its corners rounded.
    static void draw_focus_ring(juce::Graphics& g, juce::Rectangle<float> area);

    // A button with the keyboard focus wears the ring around its face.
    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& background,
                              bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText(juce::Graphics& g, juce::TextButton& button, bool isMouseOverButton,
                        bool isButtonDown) override;
    // Ticks are filled circles.
    juce::Path getTickShape(float height) override;
    void drawTextEditorOutline(juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;
    juce::Font getPopupMenuFont() override;
    void drawMenuBarBackground(juce::Graphics& g, int width, int height, bool isMouseOverBar,
                               juce::MenuBarComponent& bar) override;
    juce::Font getMenuBarFont(juce::MenuBarComponent& bar, int itemIndex,
                              const juce::String& itemText) override;
    void drawComboBox(juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont(juce::ComboBox& box) override;
    juce::Font getLabelFont(juce::Label& label) override;

private:
    juce::Typeface::Ptr typeface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CustomLookAndFeel)
};
