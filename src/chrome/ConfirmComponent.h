#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A question put before something is done: a line that says what would happen,
// the details under it (as many as fit, then how many more), and two buttons, the
// one that does it and the one that does not. Its size is fixed.
class ConfirmComponent : public juce::Component, private juce::Button::Listener
{
public:
    // The most detail lines shown; the last one then says how many more there are.
    static constexpr int LINES = 10;

    ConfirmComponent(const juce::String& yes_text, const juce::String& no_text);
    ~ConfirmComponent() override;

    void ask(const juce::String& question, const juce::StringArray& details);
    const juce::String& question() const { return title; }
    // The lines shown under the question.
    const juce::StringArray& shown() const { return lines; }

    // Called with true for the first button, false for the second.
    std::function<void(bool)> on_answer;

    // Gives the keyboard focus to the first button, so that Return answers with
    // it from the moment the question shows, whoever asked it.
    void focus_first();
    // Escape is the second button's answer; Return presses the button that has
    // the focus, or the first one.
    bool keyPressed(const juce::KeyPress& key) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked(juce::Button* button) override;

    juce::String title;
    juce::StringArray lines;
    juce::TextButton yes_button;
    juce::TextButton no_button;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ConfirmComponent)
};
