#pragma once

#include "chrome/AboutComponentListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The about box: the about picture with the program's version and the
// controller's firmware text under the title. Its size is the picture's.
class AboutComponent : public juce::Component
{
public:
    // listener may be null.
    explicit AboutComponent(AboutComponentListener* listener);
    ~AboutComponent() override;

    void setFirmware(const juce::String& text);
    const juce::String& firmware_text() const { return firmware; }

    // A click anywhere on the box closes it; so do Return, Space and Escape.
    void mouseDown(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void paint(juce::Graphics& g) override;

private:
    AboutComponentListener* listener;
    // Decoded when the box is first drawn.
    juce::Image image;
    juce::String firmware;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AboutComponent)
};
