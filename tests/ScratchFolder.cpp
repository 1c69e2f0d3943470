#include "ScratchFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

ScratchFolder::ScratchFolder(const juce::String& prefix)
{
    const std::filesystem::path temp =
        juce::File::getSpecialLocation(juce::File::tempDirectory).getFullPathName().toStdString();
    std::random_device seed;
    std::mt19937_64 random(((std::uint64_t)seed() << 32) ^ seed());
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const auto name = prefix + "-" + juce::String::toHexString((juce::int64)random());
        const auto path = temp / name.toStdString();
        // Made here or not at all: a folder that is already there is someone else's.
        std::error_code error;
        if (std::filesystem::create_directory(path, error))
        {
            dir = juce::File(juce::String(path.string()));
            return;
        }
        if (error)
            break;
    }
    std::fprintf(stderr, "No folder of its own could be made in %s\n", temp.string().c_str());
    std::abort();
}

ScratchFolder::~ScratchFolder()
{
    if (!kept)
        dir.deleteRecursively();
}
