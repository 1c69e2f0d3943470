/*
 * Runs the system's open and save dialogs, blocking until the user is done, and hands back the
 * chosen file, or an empty juce::File after a cancel.
 */
#include "app/NativeFileDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

juce::File NativeFileDialog::choose_to_open(const juce::String& title, const juce::File& folder,
                                            const juce::String& pattern)
{
    juce::FileChooser chooser(title, folder, pattern, true);
    return chooser.browseForFileToOpen() ? chooser.getResult() : juce::File();
}

juce::File NativeFileDialog::choose_to_save(const juce::String& title, const juce::File& folder,
                                            const juce::String& pattern)
{
    juce::FileChooser chooser(title, folder, pattern, true);
    // The true has the dialog ask before an existing file is overwritten.
    return chooser.browseForFileToSave(true) ? chooser.getResult() : juce::File();
}
