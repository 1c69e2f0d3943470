#pragma once

#include <juce_core/juce_core.h>

// Replaces a file's contents with text (UTF-8, no byte-order mark, line endings as
// they are) so that a failure never leaves a damaged file: the text goes into a
// temporary file beside the target, every write and the flush to the disk are
// checked, and only a complete temporary file is moved over the target. On
// failure the target is left exactly as it was and the result is false.
// A target that is a symbolic link stays one: the file at the end of its links is
// the one replaced. The replaced file's permissions are kept, and its owner and
// group as far as the process may give them. Where the system refuses to move
// the temporary file over the target (a file mounted on its own, another user's
// file in a folder with the sticky bit) but the target may be written, the text
// is written into it, and its old contents are written back if that fails.
// problem, when given, tells why a save failed, as far as the system can tell.
enum class SaveProblem
{
    NONE,
    IS_FOLDER,        // the target is a folder
    NO_FOLDER,        // the folder it goes into is not there
    FOLDER_READ_ONLY, // no file may be made in that folder
    DISK_FULL,        // the disk has no room for it
    WRITE_FAILED      // the system refused the writes for another reason
};
bool replace_file_safely(const juce::File& target, const juce::String& text, SaveProblem* problem = nullptr);

// Where replace_file_safely writes first: a new hidden file beside the target whose
// name does not end in the target's extension, so that one left behind by a save
// that was cut short shows in no file chooser that lists the target's kind.
juce::File temporary_sibling(const juce::File& target);

// Reads a whole file as text (UTF-8, or UTF-16 with a byte-order mark) when it
// holds at most max_bytes. A larger file, or a device or pipe that never ends, is
// refused after max_bytes + 1 bytes, so memory never grows past that; false, with
// text empty, then and when the file cannot be read. too_large, when given, tells
// which of the two it was.
bool read_file_safely(const juce::File& file, size_t max_bytes, juce::String& text,
                      bool* too_large = nullptr);

// The text of a file's bytes, as read_file_safely gives it: UTF-8 with or without
// its byte-order mark, UTF-16 with one; bytes that are not UTF-8 are read as
// Windows-1252.
juce::String text_of_file_data(juce::MemoryBlock data);
