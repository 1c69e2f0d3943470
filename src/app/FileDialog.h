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
    // warned before an existing file is chosen.
    virtual juce::File choose_to_save(const juce::String& title, const juce::File& folder,
                                      const juce::String& pattern) = 0;
};
