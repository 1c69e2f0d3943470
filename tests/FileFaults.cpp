#include "FileFaults.h"

#include <sys/fsuid.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

namespace file_faults
{
bool available()
{
    return true;
}

// The limit and the handler of the signal a write past it raises, restored when
// the guard goes.
struct SizeLimit::Saved
{
    rlimit limit{};
    void (*handler)(int) = nullptr;
};

SizeLimit::SizeLimit(juce::int64 bytes) : saved(std::make_unique<Saved>())
{
    saved->handler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved->limit);
    rlimit limited = saved->limit;
    limited.rlim_cur = (rlim_t)bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
}

SizeLimit::~SizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &saved->limit);
    std::signal(SIGXFSZ, saved->handler);
}

UnwritableFolder::UnwritableFolder(const juce::File& dir) : folder(dir)
{
    folder.setReadOnly(true);
    if (geteuid() == 0)
        setfsuid(65534);
}

UnwritableFolder::~UnwritableFolder()
{
    if (geteuid() == 0)
        setfsuid(0);
    folder.setReadOnly(false);
}
} // namespace file_faults
