#pragma once

// Helpers for tests that drive components on a real (virtual) display.
#include "MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ui_test
{
// Whether real key and pointer events can be sent through an X server with
// xdotool: not where the tests run as Windows programs.
inline bool xdotool_reaches_windows()
{
    return (juce::SystemStats::getOperatingSystemType() & juce::SystemStats::Linux) != 0;
}

// The first descendant of parent of type T with the given component name.
template<typename T>
T* find(juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* typed = dynamic_cast<T*>(child); typed != nullptr && child->getName() == name)
            return typed;
        if (auto* found = find<T>(*child, name))
            return found;
    }
    return nullptr;
}

// A window on the desktop that holds the component under test, so that keyboard
// focus works as it does in the program.
class Host : public juce::Component
{
public:
    explicit Host(juce::Component& content, int width = 400, int height = 300)
    {
        setSize(width, height);
        addAndMakeVisible(content);
        addAndMakeVisible(elsewhere);
        elsewhere.setBounds(width - 20, height - 20, 10, 10);
        elsewhere.setWantsKeyboardFocus(true);
        addToDesktop(juce::ComponentPeer::windowIsTemporary);
        setVisible(true);
        pump_until([this] { return isShowing(); });
    }
    ~Host() override { removeFromDesktop(); }

    // Takes the focus away from whatever has it.
    void focus_elsewhere() { elsewhere.grabKeyboardFocus(); }

private:
    juce::Component elsewhere;
};

// Types text into a field as a user does: the text replaces the selection, then
// the field's report is delivered.
inline void type(juce::TextEditor& field, const juce::String& text)
{
    if (text.isEmpty())
    {
        field.insertTextAtCaret({}); // deletes the selection
        pump();
    }
    for (auto c : text)
    {
        field.insertTextAtCaret(juce::String::charToString(c));
        pump();
    }
}

// A left click at a point of a component, through its window as the system
// delivers it (so the click also moves the keyboard focus).
inline void click_at(juce::Component& target, juce::Point<int> point)
{
    auto* peer = target.getPeer();
    if (peer == nullptr)
        return;
    const auto at = peer->getComponent().getLocalPoint(&target, point.toFloat());
    const auto now = juce::Time::currentTimeMillis();
    const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
    peer->handleMouseEvent(mouse, at, juce::ModifierKeys::leftButtonModifier,
                           juce::MouseInputSource::defaultPressure, 0.0f, now);
    peer->handleMouseEvent(mouse, at, {}, juce::MouseInputSource::defaultPressure, 0.0f, now + 10);
    pump();
}

// A left click in the middle of a component.
inline void click(juce::Component& target)
{
    click_at(target, target.getLocalBounds().getCentre());
}

inline void press(juce::Component& target, int key_code)
{
    target.keyPressed(juce::KeyPress(key_code));
    pump();
}
} // namespace ui_test
