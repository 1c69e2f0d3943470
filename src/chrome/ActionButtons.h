#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the two groups of action buttons share: four buttons in two columns, each
// click handed to the command manager, which performs the command later on the
// message thread if it is active then.
class ActionButtons : public juce::Component, public juce::Button::Listener
{
public:
    ~ActionButtons() override = default;

protected:
    ActionButtons() = default;

    // Sets a button's text, listens to it and shows it.
    void add(juce::TextButton& button, const char* text);
    // Two rows of two buttons of the given width, 30 high and 35 apart: the left
    // column at the left edge, the right column flush with the right edge.
    void place(juce::TextButton& top_left, juce::TextButton& top_right, juce::TextButton& bottom_left,
               juce::TextButton& bottom_right, int button_width);
    // Posts the command's invocation.
    static void invoke(juce::CommandID command);

    JUCE_DECLARE_NON_COPYABLE(ActionButtons)
};
