#pragma once

#include <juce_core/juce_core.h>

// Guards that make file writes fail for as long as they live, as a full disk or
// a folder without write access do. They need the POSIX process limits and file
// system identity; elsewhere they do nothing and available() says so.
namespace file_faults
{
bool available();

// Writes of this process past a size limit fail, as on a full disk.
class SizeLimit
{
public:
    explicit SizeLimit(juce::int64 bytes);
    ~SizeLimit();

private:
    struct Saved;
    std::unique_ptr<Saved> saved;
    JUCE_DECLARE_NON_COPYABLE(SizeLimit)
};

// A folder this thread cannot write into: read-only permissions, and, since root
// passes over permissions, this thread's file-system identity taken from an
// ordinary user.
class UnwritableFolder
{
public:
    explicit UnwritableFolder(const juce::File& folder);
    ~UnwritableFolder();

private:
    juce::File folder;
    JUCE_DECLARE_NON_COPYABLE(UnwritableFolder)
};
} // namespace file_faults
