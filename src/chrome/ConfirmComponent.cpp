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
    : ConfirmComponent(juce::StringArray{yes_text, no_text}, LINES)
{
}

ConfirmComponent::ConfirmComponent(const juce::StringArray& texts, int detail_lines)
    : room(juce::jlimit(0, LINES, detail_lines))
{
    set_answers(texts);
    setSize(WIDTH, MARGIN + line_height() * (room + 2) + MARGIN + BUTTON_HEIGHT + MARGIN);
}

ConfirmComponent::~ConfirmComponent()
{
    for (auto& button : buttons)
        button->removeListener(this);
}

void ConfirmComponent::set_answers(const juce::StringArray& texts)
{
    for (auto& button : buttons)
        button->removeListener(this);
    buttons.clear();
    for (const auto& text : texts)
    {
        auto button = std::make_unique<juce::TextButton>(text);
        button->addListener(this);
        addAndMakeVisible(*button);
        buttons.push_back(std::move(button));
    }
    resized();
}

void ConfirmComponent::ask(const juce::String& question, const juce::StringArray& details)
{
    title = question;
    lines.clear();
    for (int i = 0; i < details.size(); ++i)
    {
        if (i == room - 1 && details.size() > room)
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
    // Right-aligned, each as wide as its text needs and at least the usual width.
    const int y = getHeight() - MARGIN - BUTTON_HEIGHT;
    int right = getWidth() - MARGIN;
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
    {
        const int width = juce::jmax(BUTTON_WIDTH, (*it)->getBestWidthForHeight(BUTTON_HEIGHT) + 16);
        (*it)->setBounds(right - width, y, width, BUTTON_HEIGHT);
        right -= width + 4;
    }
}

void ConfirmComponent::buttonClicked(juce::Button* button)
{
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].get() == button)
            answer((int)i);
}

void ConfirmComponent::answer(int index)
{
    if (on_choice)
        on_choice(index);
    else if (on_answer)
        on_answer(index == 0);
}

void ConfirmComponent::focus_first()
{
    if (!buttons.empty() && buttons.front()->isShowing())
        buttons.front()->grabKeyboardFocus();
}

bool ConfirmComponent::keyPressed(const juce::KeyPress& key)
{
    if (buttons.empty())
        return false;
    if (key == juce::KeyPress(juce::KeyPress::escapeKey))
    {
        answer((int)buttons.size() - 1);
        return true;
    }
    if (key == juce::KeyPress(juce::KeyPress::returnKey))
    {
        answer(0);
        return true;
    }
    return false;
}
