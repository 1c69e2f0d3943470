#pragma once

#include <juce_core/juce_core.h>

// Guards that make file writes fail for as long as they live, as a full disk or
// a folder without write access do, and the file attributes that saving keeps.
// They need the POSIX process limits, file system identity and permissions;
// elsewhere they do nothing and available() says so.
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

// What the system keeps of a file besides its contents; -1 where it cannot tell.
struct Attributes
{
    int mode = -1; // the permission bits
    int owner = -1;
    int group = -1;
    juce::int64 inode = -1;
};
Attributes attributes_of(const juce::File& file);
// Sets a file's permission bits, and its owner and group where they are not -1.
bool set_attributes(const juce::File& file, int mode, int owner = -1, int group = -1);

// Whether this process may act as another user (it runs as root), which
// StickyFolder needs.
bool can_act_as_another_user();

// A folder open to everyone with the sticky bit set, as /tmp is, and this
// thread's file-system identity taken from an ordinary user: files of others
// in it may be written where their permissions allow, but never replaced.
class StickyFolder
{
public:
    explicit StickyFolder(const juce::File& folder);
    ~StickyFolder();

private:
    juce::File folder;
    int mode = -1;
    JUCE_DECLARE_NON_COPYABLE(StickyFolder)
};
} // namespace file_faults
