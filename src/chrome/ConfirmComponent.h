#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// A question put before something is done: a line that says what would happen,
// the details under it (as many as fit, then how many more), and its answers as
// buttons in a row, the one that does it first and the one that does nothing
// last. Its size is fixed.
class ConfirmComponent : public juce::Component, private juce::Button::Listener
{
public:
    // The most detail lines shown; the last one then says how many more there are.
    static constexpr int LINES = 10;

    ConfirmComponent(const juce::String& yes_text, const juce::String& no_text);
    // With the answers given, and room for that many detail lines.
    ConfirmComponent(const juce::StringArray& answers, int detail_lines);
    ~ConfirmComponent() override;

    // Puts these answers in place of the ones shown, the first one ready for
    // Return.
    void set_answers(const juce::StringArray& answers);
    // The answers' buttons, in their order.
    int answers() const { return (int)buttons.size(); }
    juce::TextButton& answer_button(int index) { return *buttons[(size_t)index]; }

    void ask(const juce::String& question, const juce::StringArray& details);
    const juce::String& question() const { return title; }
    // The lines shown under the question.
    const juce::StringArray& shown() const { return lines; }

    // Called with true for the first button, false for another; on_choice, when
    // set, is called instead with the index of the button.
    std::function<void(bool)> on_answer;
    std::function<void(int)> on_choice;

    // Gives the keyboard focus to the first button, so that Return answers with
    // it from the moment the question shows, whoever asked it.
    void focus_first();
    // Escape is the last button's answer; Return presses the button that has
    // the focus, or the first one.
    bool keyPressed(const juce::KeyPress& key) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked(juce::Button* button) override;
    void answer(int index);

    juce::String title;
    juce::StringArray lines;
    int room;
    std::vector<std::unique_ptr<juce::TextButton>> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ConfirmComponent)
};
