#pragma once

#include "resources/PalettePicture.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A translucent veil over its whole area with, in the middle, a framed card that
// holds an optional picture above one component. While visible it takes every
// click over its area, so the views beneath cannot be used. Shows the component
// but does not own it; its owner gives it its size.
//
// The keyboard stays inside it: Tab walks its content's fields and buttons and
// comes round again. Shown while the keyboard moves the focus, it takes the focus
// itself; a user of the mouse keeps the focus where it was. To assistive
// technology it is a dialog window, titled with its title, and modal: while it
// shows, the views beside it are hidden from assistive technology, so nothing
// beneath it can be read or pressed.
class DialogComponent : public juce::Component
{
public:
    explicit DialogComponent(juce::Component* content);
    // The picture is drawn opaque: an image's alpha is not kept.
    DialogComponent(const juce::Image& image, juce::Component* content);
    DialogComponent(PalettePicture picture, juce::Component* content);
    ~DialogComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    // The room the picture and the gap under it take above the content.
    int top() const;
    // Hides the views beside it from assistive technology while it shows, and
    // gives back those it hid.
    void shade_siblings(bool shade);

    PalettePicture image;
    juce::Component* content;
    juce::Array<juce::Component::SafePointer<juce::Component>> shaded;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DialogComponent)
};
