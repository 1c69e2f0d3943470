#pragma once

#include "layout/Control.h"
#include "views/ControlMark.h"

#include <juce_gui_basics/juce_gui_basics.h>

class EditorComponent;

// One control of the picture as assistive technology sees it: an invisible part
// of the picture over the control's rectangle, named after the control, a slider
// or a button, selected when the picture's selection is this control, its
// settings in words as its description and the picture's marks as its value. It
// draws nothing and takes no clicks: the picture does both.
class PictureControl : public juce::Component
{
public:
    PictureControl(EditorComponent& picture, const Control& control);

    const Control& control() const { return shown; }
    EditorComponent& picture() const { return owner; }

    // The marks in words: "not read from the controller", "kept by the
    // controller", "not yet on the controller", "sends the same message as another
    // control"; empty when the picture shows none.
    static juce::String marks_in_words(ControlMark mark, bool conflicted);

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    EditorComponent& owner;
    const Control& shown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PictureControl)
};
