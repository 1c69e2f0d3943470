#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keeps every click and key from a component and the rest of its window for as
// long as it lives: a transparent cover over the component that is modal and
// takes whatever reaches it. The editor puts one up while a file chooser is open,
// since the platform's chooser may run the message loop without blocking the
// window; a modal dialog of the framework's own opens on top of it as usual.
class ModalShield : public juce::Component
{
public:
    explicit ModalShield(juce::Component& covered);
    ~ModalShield() override;

    bool keyPressed(const juce::KeyPress& key) override;
    bool keyStateChanged(bool is_key_down) override;
    void inputAttemptWhenModal() override;

private:
    juce::Component& owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModalShield)
};
