#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// What the connect prompt shows under its picture: the port chooser in its
// frame, a line that says why no controller can be reached when there is
// something to say ("No MIDI ports found: ..."), and the two ways on without a
// controller, "EDIT WITHOUT A ZELTA" and "TRY WITHOUT A ZELTA". It does no work
// of its own: its owner says what to show and answers the buttons. Shows the
// port chooser's frame but does not own it.
class ConnectComponent : public juce::Component, private juce::Button::Listener
{
public:
    explicit ConnectComponent(juce::Component* ports_frame);
    ~ConnectComponent() override;

    // The buttons' answers.
    std::function<void()> on_edit_without;
    std::function<void()> on_try_without;

    // The line under the port chooser; empty hides it.
    void set_message(const juce::String& text);
    juce::String message() const { return message_label.getText(); }
    // Whether "TRY WITHOUT A ZELTA" shows (the program has an emulator built in).
    void show_try(bool shown);

    juce::TextButton& edit_button() { return edit_without; }
    juce::TextButton& try_button() { return try_without; }

    void resized() override;

private:
    void buttonClicked(juce::Button* button) override;
    // Takes the size its parts need: as wide as the widest, as high as all.
    void fit();
    int buttons_width() const;

    juce::Component* frame;
    juce::Label message_label;
    juce::TextButton edit_without;
    juce::TextButton try_without;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ConnectComponent)
};
