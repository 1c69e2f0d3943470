#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Where Tab goes in the window's content: while a dialog is up, only into the
// dialog; otherwise the picture first, then the fields and choice boxes of the
// open editor in reading order, then the action buttons, and round to the
// picture again. When the focus has to go somewhere (a dialog that held it
// closed), it goes to the picture while the keyboard moves it, and else where
// it always went: the open editor's first field.
class FocusOrder : public juce::KeyboardFocusTraverser
{
public:
    // open_dialog gives the dialog that is up, or null.
    FocusOrder(juce::Component& content, juce::Component& picture,
               std::function<juce::Component*()> open_dialog);

    juce::Component* getDefaultComponent(juce::Component* parent) override;
    juce::Component* getNextComponent(juce::Component* current) override;
    juce::Component* getPreviousComponent(juce::Component* current) override;
    std::vector<juce::Component*> getAllComponents(juce::Component* parent) override;

private:
    // The dialog that is up, when current lies outside it (under its veil).
    juce::Component* dialog_outside(juce::Component* current) const;
    // The first or last component of a dialog that Tab reaches.
    static juce::Component* end_of(juce::Component& dialog, bool first);

    juce::Component& content;
    juce::Component& picture;
    std::function<juce::Component*()> open_dialog;
};
