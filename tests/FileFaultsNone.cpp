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
} // namespace file_faults
