/*
 * Puts the system's blocking dialogs behind the FileDialog interface, so callers work with either
 * choice through the base class alone.
 */
#pragma once

#include "app/FileDialog.h"

// The platform's own modal file dialogs.
class NativeFileDialog : public FileDialog
{
public:
    juce::File choose_to_open(const juce::String& title, const juce::File& folder,
                              const juce::String& pattern) override;
    juce::File choose_to_save(const juce::String& title, const juce::File& folder,
                              const juce::String& pattern) override;
};
