#include "FileFaults.h"

// Where the POSIX limits are missing (the Windows build), the guards do nothing.
namespace file_faults
{
bool available()
{
    return false;
}

struct SizeLimit::Saved
{
};

SizeLimit::SizeLimit(juce::int64) {}
SizeLimit::~SizeLimit() = default;

UnwritableFolder::UnwritableFolder(const juce::File& dir) : folder(dir) {}
UnwritableFolder::~UnwritableFolder() = default;

Attributes attributes_of(const juce::File&)
{
    return {};
}

bool set_attributes(const juce::File&, int, int, int)
{
    return false;
}

bool can_act_as_another_user()
{
    return false;
}

StickyFolder::StickyFolder(const juce::File& dir) : folder(dir) {}
StickyFolder::~StickyFolder() = default;
} // namespace file_faults
