#pragma once

#include "views/SelectionListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A compact box showing one of a few fixed choices ("OFF"/"ON", "NOTE"/"CC").
// A click, Space or an arrow key steps through them; the listener hears of every
// new choice and of Return.
class SelectionBox : public juce::Component
{
public:
    SelectionBox();

    void set_listener(SelectionListener* new_listener) { listener = new_listener; }

    // Appends a choice and returns its index; the first choice is shown at once,
    // without a report.
    int add_choice(const juce::String& text);

    // Shows choice index (-1 or an existing index) and reports it, unless it is
    // already shown.
    void set_selected(int index);
    int selected_index() const { return selected; }
    // The choice shown; empty when none is.
    juce::String text() const { return choices[selected]; }

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;
    // A combo box to assistive technology, its value the choice shown.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    void step(int delta);

    juce::StringArray choices;
    int selected = -1;
    bool focused = false;
    SelectionListener* listener = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SelectionBox)
};
