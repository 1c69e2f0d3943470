#include "chrome/ConfirmComponent.h"

#include "chrome/CustomLookAndFeel.h"
#include "chrome/Palette.h"

namespace
{
constexpr int WIDTH = 560;
constexpr int MARGIN = 8;
constexpr int BUTTON_WIDTH = 95;
constexpr int BUTTON_HEIGHT = 30;

int line_height()
{
    return (int)CustomLookAndFeel::getFont().getHeight() + 4;
}
} // namespace

ConfirmComponent::ConfirmComponent(const juce::String& yes_text, const juce::String& no_text)
{
    yes_button.setButtonText(yes_text);
    no_button.setButtonText(no_text);
    for (auto* button : {&yes_button, &no_button})
    {
        button->addListener(this);
        addAndMakeVisible(button);
    }
    setSize(WIDTH, MARGIN + line_height() * (LINES + 2) + MARGIN + BUTTON_HEIGHT + MARGIN);
}

ConfirmComponent::~ConfirmComponent()
{
    yes_button.removeListener(this);
    no_button.removeListener(this);
}

void ConfirmComponent::ask(const juce::String& question, const juce::StringArray& details)
{
    title = question;
    lines.clear();
    for (int i = 0; i < details.size(); ++i)
    {
        if (i == LINES - 1 && details.size() > LINES)
        {
            lines.add("and " + juce::String(details.size() - i) + " more");
            break;
        }
        lines.add(details[i]);
    }
    repaint();
}

void ConfirmComponent::paint(juce::Graphics& g)
{
    const int h = line_height();
    const int w = getWidth() - 2 * MARGIN;
    g.setFont(CustomLookAndFeel::getFont());
    g.setColour(DARK_COLOUR);
    g.drawText(title, MARGIN, MARGIN, w, h, juce::Justification::centredLeft, true);
    g.setColour(BLUE_COLOUR);
    for (int i = 0; i < lines.size(); ++i)
        g.drawText(lines[i], MARGIN, MARGIN + h * (i + 2), w, h, juce::Justification::centredLeft, true);
}

void ConfirmComponent::resized()
{
    const int y = getHeight() - MARGIN - BUTTON_HEIGHT;
    no_button.setBounds(getWidth() - MARGIN - BUTTON_WIDTH, y, BUTTON_WIDTH, BUTTON_HEIGHT);
    yes_button.setBounds(no_button.getX() - 4 - BUTTON_WIDTH, y, BUTTON_WIDTH, BUTTON_HEIGHT);
}

void ConfirmComponent::buttonClicked(juce::Button* button)
{
    if (on_answer)
        on_answer(button == &yes_button);
}

void ConfirmComponent::focus_first()
{
    if (yes_button.isShowing())
        yes_button.grabKeyboardFocus();
}

bool ConfirmComponent::keyPressed(const juce::KeyPress& key)
{
    if (key == juce::KeyPress(juce::KeyPress::escapeKey))
    {
        buttonClicked(&no_button);
        return true;
    }
    if (key == juce::KeyPress(juce::KeyPress::returnKey))
    {
        buttonClicked(&yes_button);
        return true;
    }
    return false;
}
