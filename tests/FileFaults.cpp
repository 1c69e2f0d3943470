/*
 * Makes real file operations fail on Linux so that tests can see how callers cope. Each guard
 * changes process or thread state in its constructor and restores it in its destructor, so it
 * should span just the code under test.
 */
#include "FileFaults.h"

#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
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
    // Ignored before the limit is set: a write past it then fails with an error instead of ending
    // the process.
    saved->handler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved->limit);
    rlimit limited = saved->limit;
    // Just the soft limit is lowered, so the destructor can raise it again without privileges.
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
    // Root ignores permission bits, so its file access also switches to another user id.
    if (geteuid() == 0)
        setfsuid(65534);
}

UnwritableFolder::~UnwritableFolder()
{
    // Root's file access returns first, as the other user may not change the folder's mode.
    if (geteuid() == 0)
        setfsuid(0);
    folder.setReadOnly(false);
}

Attributes attributes_of(const juce::File& file)
{
    struct stat s
    {
    };
    if (stat(file.getFullPathName().toRawUTF8(), &s) != 0)
        return {};
    return {(int)(s.st_mode & 07777), (int)s.st_uid, (int)s.st_gid, (juce::int64)s.st_ino};
}

bool set_attributes(const juce::File& file, int mode, int owner, int group)
{
    const auto path = file.getFullPathName().toRawUTF8();
    if ((owner != -1 || group != -1) && chown(path, (uid_t)owner, (gid_t)group) != 0)
        return false;
    return chmod(path, (mode_t)mode) == 0;
}

bool can_act_as_another_user()
{
    return geteuid() == 0;
}

StickyFolder::StickyFolder(const juce::File& dir) : folder(dir), mode(attributes_of(dir).mode)
{
    set_attributes(folder, 01777);
    setfsuid(65534);
}

StickyFolder::~StickyFolder()
{
    setfsuid(0);
    set_attributes(folder, mode);
}
} // namespace file_faults
