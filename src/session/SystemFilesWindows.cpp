#include "session/SystemFiles.h"

#include <windows.h>

juce::File SystemFiles::real_path(const juce::File&)
{
    return {};
}

void SystemFiles::take_permissions(const juce::File&, const juce::File&) {}

bool SystemFiles::flush_to_disk(const juce::File& file)
{
    const auto handle = CreateFileW(file.getFullPathName().toWideCharPointer(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool flushed = FlushFileBuffers(handle) != 0;
    return CloseHandle(handle) != 0 && flushed;
}

bool SystemFiles::write_in_place(const juce::File&, const juce::String&)
{
    // A folder that may not be written keeps its files from being written too.
    return false;
}

bool SystemFiles::move_into_place(const juce::TemporaryFile& temp, const juce::File&, const juce::String&)
{
    // The system's replacement keeps the replaced file's attributes.
    return temp.overwriteTargetFileWithTemporary();
}
