#include "views/FieldHint.h"

#include "chrome/Palette.h"

FieldHint::FieldHint()
{
    setColour(juce::Label::textColourId, juce::Colours::white);
    setColour(juce::Label::backgroundColourId, PINK_COLOUR);
    setJustificationType(juce::Justification::centred);
    setInterceptsMouseClicks(false, false);
    setVisible(false);
}

FieldHint::~FieldHint()
{
    stopTimer();
}

void FieldHint::show_over(const juce::Component& field, const juce::String& text)
{
    setText(text, juce::dontSendNotification);
    const auto area = field.getBounds();
    const int width = juce::jmin(area.getWidth(), getFont().getStringWidth(text) + 8);
    setBounds(area.withLeft(area.getRight() - width));
    setVisible(true);
    toFront(false);
    startTimer(HINT_MS);
}

void FieldHint::hide()
{
    stopTimer();
    setVisible(false);
}
