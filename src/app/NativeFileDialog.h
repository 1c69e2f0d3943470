#pragma once

#include "app/FileDialog.h"

// The platform's own modal file dialogs where it has them (on Linux, zenity or
// kdialog). Elsewhere a chooser of the framework's parts, made whole for the
// keyboard: it opens with the focus in its name field, Tab goes through the
// list and the buttons, the arrows move in the list, Return chooses and Escape
// cancels.
class NativeFileDialog : public FileDialog
{
public:
    juce::File choose_to_open(const juce::String& title, const juce::File& folder,
                              const juce::String& pattern) override;
    juce::File choose_to_save(const juce::String& title, const juce::File& start,
                              const juce::String& pattern) override;
    bool confirm_replace(const juce::File& file) override;

private:
    static juce::File choose(bool save, const juce::String& title, const juce::File& start,
                             const juce::String& pattern);
};
