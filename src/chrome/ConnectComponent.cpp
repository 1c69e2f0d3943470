#include "chrome/ConnectComponent.h"

#include "chrome/CustomLookAndFeel.h"
#include "chrome/Palette.h"

namespace
{
constexpr int BUTTON_HEIGHT = 30;
constexpr int GAP = 8;
// The message takes up to two lines of the card's width.
constexpr int MESSAGE_LINES = 2;

int text_width(const juce::String& text)
{
    return CustomLookAndFeel::getFont().getStringWidth(text);
}
} // namespace

ConnectComponent::ConnectComponent(juce::Component* ports_frame) : frame(ports_frame)
{
    message_label.setJustificationType(juce::Justification::centred);
    message_label.setMinimumHorizontalScale(1.0f);
    message_label.setColour(juce::Label::textColourId, DARK_COLOUR);
    edit_without.setButtonText("EDIT WITHOUT A ZELTA");
    try_without.setButtonText("TRY WITHOUT A ZELTA");
    edit_without.addListener(this);
    try_without.addListener(this);
    addAndMakeVisible(frame);
    addChildComponent(message_label);
    addAndMakeVisible(edit_without);
    addChildComponent(try_without);
    fit();
}

ConnectComponent::~ConnectComponent()
{
    edit_without.removeListener(this);
    try_without.removeListener(this);
}

void ConnectComponent::set_message(const juce::String& text)
{
    if (text == message_label.getText() && text.isNotEmpty() == message_label.isVisible())
        return;
    message_label.setText(text, juce::dontSendNotification);
    message_label.setVisible(text.isNotEmpty());
    fit();
}

void ConnectComponent::show_try(bool shown)
{
    if (shown == try_without.isVisible())
        return;
    try_without.setVisible(shown);
    fit();
}

int ConnectComponent::buttons_width() const
{
    const int edit = text_width(edit_without.getButtonText()) + 24;
    const int tried = try_without.isVisible() ? text_width(try_without.getButtonText()) + 24 + GAP : 0;
    return edit + tried;
}

void ConnectComponent::fit()
{
    const int line = (int)CustomLookAndFeel::getFont().getHeight() + 2;
    const int width = juce::jmax(frame->getWidth(), buttons_width());
    const int message = message_label.isVisible() ? MESSAGE_LINES * line + GAP : 0;
    setSize(width, frame->getHeight() + message + GAP + BUTTON_HEIGHT);
    resized();
    // Its dialog centres it, and draws the card around it, by its size.
    if (auto* parent = getParentComponent())
    {
        parent->resized();
        parent->repaint();
    }
}

void ConnectComponent::resized()
{
    const int W = getWidth();
    frame->setTopLeftPosition((W - frame->getWidth()) / 2, 0);
    int y = frame->getBottom();
    if (message_label.isVisible())
    {
        const int line = (int)CustomLookAndFeel::getFont().getHeight() + 2;
        message_label.setBounds(0, y + GAP / 2, W, MESSAGE_LINES * line);
        y = message_label.getBottom() + GAP / 2;
    }
    y += GAP;
    const int edit = text_width(edit_without.getButtonText()) + 24;
    const int tried = text_width(try_without.getButtonText()) + 24;
    int x = (W - buttons_width()) / 2;
    edit_without.setBounds(x, y, edit, BUTTON_HEIGHT);
    x += edit + GAP;
    try_without.setBounds(x, y, tried, BUTTON_HEIGHT);
}

void ConnectComponent::buttonClicked(juce::Button* button)
{
    const auto& answer = button == &edit_without ? on_edit_without : on_try_without;
    if (answer)
        answer();
}
