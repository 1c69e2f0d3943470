#pragma once

#include <juce_core/juce_core.h>

// What a safe save needs of the operating system beyond what the framework
// offers. Each kind of system has its own source, chosen by the build:
// SystemFiles.cpp for POSIX systems, SystemFilesWindows.cpp for Windows.
class SystemFiles
{
public:
    // The path with every symbolic link on the way resolved, as opening it
    // would; juce::File() where the system cannot tell (a file not there yet,
    // a chain of links that never ends) or has no such links.
    static juce::File real_path(const juce::File& target);
    // Gives the new file the permissions of the file it will replace, and its
    // owner and group as far as this process may give them (the owner only
    // root, the group only to a group of the user's). A new file keeps those it
    // was created with.
    static void take_permissions(const juce::File& temp, const juce::File& replaced);
    // Makes what was written to the file reach the disk, so that nothing moved
    // over another file on its strength can be lost with the power; false when
    // the system says it could not.
    static bool flush_to_disk(const juce::File& file);
    // Writes the text over the file's own contents, for a file that may be
    // written where no file can be made beside it (a folder this user may not
    // write); true once the file holds the text and reached the disk, false with
    // the file as it was where the system refuses.
    static bool write_in_place(const juce::File& file, const juce::String& text);
    // Moves the complete temporary file over the file it replaces; false, with
    // that file as it was, when the system refuses.
    static bool move_into_place(const juce::TemporaryFile& temp, const juce::File& file,
                                const juce::String& text);
};
