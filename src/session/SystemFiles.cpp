#include "session/SystemFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{
// Writes text over the file's own contents, where the system refuses to rename
// the temporary file over it but the file may be written: a file mounted on its
// own, or another user's file in a folder whose sticky bit keeps others from
// replacing it. The file keeps its owner, permissions and links. Its old
// contents are read first and written back if any write fails, so that a
// failure leaves it as it was unless writing those back fails too.
bool rewrite_in_place(const juce::File& file, const juce::String& text)
{
    juce::MemoryBlock old;
    if (!file.loadFileAsData(old))
        return false;
    // Unbuffered, so that every write reports whether all of it reached the file.
    juce::FileOutputStream out(file, 0);
    if (!out.openedOk())
        return false;
    const auto write_all = [&out](const void* data, size_t size)
    {
        if (!out.setPosition(0) || !out.write(data, size) || out.truncate().failed())
            return false;
        out.flush();
        return out.getStatus().wasOk();
    };
    if (write_all(text.toRawUTF8(), text.getNumBytesAsUTF8()))
        return true;
    write_all(old.getData(), old.getSize());
    return false;
}
} // namespace

juce::File SystemFiles::real_path(const juce::File& target)
{
    const std::unique_ptr<char, decltype(&std::free)> real(
        realpath(target.getFullPathName().toRawUTF8(), nullptr), &std::free);
    return real != nullptr ? juce::File(juce::String::fromUTF8(real.get())) : juce::File();
}

void SystemFiles::take_permissions(const juce::File& temp, const juce::File& replaced)
{
    struct stat old
    {
    };
    if (stat(replaced.getFullPathName().toRawUTF8(), &old) != 0)
        return;
    const auto path = temp.getFullPathName().toRawUTF8();
    const bool owned = chown(path, old.st_uid, old.st_gid) == 0 || chown(path, (uid_t)-1, old.st_gid) == 0;
    juce::ignoreUnused(owned);
    chmod(path, old.st_mode & 07777);
}

bool SystemFiles::flush_to_disk(const juce::File& file)
{
    const int fd = open(file.getFullPathName().toRawUTF8(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    return close(fd) == 0 && synced;
}

bool SystemFiles::write_in_place(const juce::File& file, const juce::String& text)
{
    return file.existsAsFile() && rewrite_in_place(file, text) && flush_to_disk(file) &&
           file.getSize() == (juce::int64)text.getNumBytesAsUTF8();
}

bool SystemFiles::move_into_place(const juce::TemporaryFile& temp, const juce::File& file,
                                  const juce::String& text)
{
    // One rename, which either replaces the file whole or leaves it alone. (The
    // framework's fallback where it fails deletes the file before copying the
    // text into a new one, so a failed copy loses both.)
    if (std::rename(temp.getFile().getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) == 0)
        return true;
    return file.existsAsFile() && rewrite_in_place(file, text);
}
