/*
 * Sets up and places four buttons and passes commands to the shared command manager; the deriving
 * class supplies the click handler.
 */
#include "chrome/ActionButtons.h"

#include "chrome/Commands.h"

void ActionButtons::add(juce::TextButton& button, const char* text)
{
    button.setButtonText(text);
    button.addListener(this);
    addAndMakeVisible(button);
}

void ActionButtons::place(juce::TextButton& top_left, juce::TextButton& top_right,
                          juce::TextButton& bottom_left, juce::TextButton& bottom_right, int button_width)
{
    // At width 200 with buttons 90 wide, the right column starts at 110, leaving a gap of 20.
    const int right = getWidth() - button_width;
    top_left.setBounds(0, 0, button_width, 30);
    top_right.setBounds(right, 0, button_width, 30);
    bottom_left.setBounds(0, 35, button_width, 30);
    bottom_right.setBounds(right, 35, button_width, 30);
}

void ActionButtons::invoke(juce::CommandID command)
{
    get_command_manager()->invokeDirectly(command, true);
}
