#include "chrome/FocusRing.h"

bool FocusRing::visible = false;

FocusRing::FocusRing(juce::Component& window_content) : content(window_content)
{
    juce::Desktop::getInstance().addGlobalMouseListener(this);
    content.addKeyListener(this);
}

FocusRing::~FocusRing()
{
    content.removeKeyListener(this);
    juce::Desktop::getInstance().removeGlobalMouseListener(this);
    visible = false;
}

bool FocusRing::moving(const juce::KeyPress& key)
{
    for (const int code : {juce::KeyPress::tabKey, juce::KeyPress::escapeKey, juce::KeyPress::returnKey,
                           juce::KeyPress::spaceKey, juce::KeyPress::upKey, juce::KeyPress::downKey,
                           juce::KeyPress::leftKey, juce::KeyPress::rightKey, juce::KeyPress::homeKey,
                           juce::KeyPress::endKey, juce::KeyPress::pageUpKey, juce::KeyPress::pageDownKey})
        if (key.getKeyCode() == code)
            return true;
    return false;
}

void FocusRing::key_moved()
{
    set_visible(true);
}

void FocusRing::mouse_pressed()
{
    set_visible(false);
}

void FocusRing::set_visible(bool now)
{
    if (visible == now)
        return;
    visible = now;
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        focused->repaint();
}

// Heard on the way up from the focused component, before anything above it takes
// the key: Tab still moves the focus after this.
bool FocusRing::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    if (moving(key))
        key_moved();
    return false;
}

void FocusRing::mouseDown(const juce::MouseEvent&)
{
    mouse_pressed();
}
