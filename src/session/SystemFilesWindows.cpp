#include "session/SystemFiles.h"

juce::File SystemFiles::real_path(const juce::File&)
{
    return {};
}

void SystemFiles::take_permissions(const juce::File&, const juce::File&) {}

bool SystemFiles::move_into_place(const juce::TemporaryFile& temp, const juce::File&, const juce::String&)
{
    // The system's replacement keeps the replaced file's attributes.
    return temp.overwriteTargetFileWithTemporary();
}
