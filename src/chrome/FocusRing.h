#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Whether the keyboard focus is shown: from a key that moves it (Tab, the arrows,
// Return, Escape and the like) until the next press of a mouse button, so that a
// user of the mouse who never presses such a key sees no ring. The component
// that has the focus draws its ring through the look and feel while shown().
//
// One lives as long as the window; it hears every mouse press in the program and
// the keys that reach the component it watches.
class FocusRing : private juce::MouseListener, private juce::KeyListener
{
public:
    explicit FocusRing(juce::Component& window_content);
    ~FocusRing() override;

    // Whether focus rings are drawn now.
    static bool shown() { return visible; }
    // Whether this component draws its ring now.
    static bool shows_on(const juce::Component& component)
    {
        return visible && component.hasKeyboardFocus(false);
    }
    // A component that takes a moving key itself (the picture's arrows) says so.
    static void key_moved();
    // A press of a mouse button hides the rings again.
    static void mouse_pressed();

    // Whether a key moves the focus or the selection.
    static bool moving(const juce::KeyPress& key);

private:
    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;
    void mouseDown(const juce::MouseEvent& event) override;
    static void set_visible(bool now);

    static bool visible;
    juce::Component& content;
};
