#pragma once

#include <juce_core/juce_core.h>

// Asks the user for a configuration file. The program asks through the platform's
// dialog (NativeFileDialog); tests answer without a person.
class FileDialog
{
public:
    virtual ~FileDialog() = default;

    // The file to read, or juce::File() when the user cancelled.
    virtual juce::File choose_to_open(const juce::String& title, const juce::File& folder,
                                      const juce::String& pattern) = 0;
    // The file to write, or juce::File() when the user cancelled; the user is
    // warned before an existing file is chosen. The chooser opens in start's
    // folder with start's name to take or change.
    virtual juce::File choose_to_save(const juce::String& title, const juce::File& start,
                                      const juce::String& pattern) = 0;
    // Whether the existing file may be replaced (the name chosen was completed
    // into its name, so the chooser did not ask about it).
    virtual bool confirm_replace(const juce::File& file) = 0;
};
