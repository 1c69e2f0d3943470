#include "app/SafeFile.h"

#if !JUCE_WINDOWS
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#endif

namespace
{
// The file a save replaces: for a symbolic link, the file at the end of its
// chain of links, so that the links stay and that file takes the text. Null for
// a chain of links that never ends.
juce::File file_behind(const juce::File& target)
{
#if !JUCE_WINDOWS
    // The system resolves every link on the way, in the folders too, exactly as
    // opening the path would.
    const std::unique_ptr<char, decltype(&std::free)> real(
        realpath(target.getFullPathName().toRawUTF8(), nullptr), &std::free);
    if (real != nullptr)
        return juce::File(juce::String::fromUTF8(real.get()));
#endif
    // A file not there yet, or a link to one: the links are followed one at a
    // time, as far as the system follows them.
    auto file = target;
    for (int links = 0; links < 40 && file.isSymbolicLink(); ++links)
        file = file.getLinkedTarget();
    return file.isSymbolicLink() ? juce::File() : file;
}

#if !JUCE_WINDOWS
// Gives the temporary file the permissions of the file it replaces, and its
// owner and group as far as this process may give them (the owner only root,
// the group only to a group of the user's). A new file keeps those it was
// created with.
void take_permissions(const juce::File& temp, const juce::File& replaced)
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
#endif

// Moves the complete temporary file over the file it replaces.
bool move_into_place(const juce::TemporaryFile& temp, const juce::File& file, const juce::String& text)
{
#if JUCE_WINDOWS
    // The system's replacement keeps the replaced file's attributes.
    juce::ignoreUnused(file, text);
    return temp.overwriteTargetFileWithTemporary();
#else
    // One rename, which either replaces the file whole or leaves it alone. (The
    // framework's fallback where it fails deletes the file before copying the
    // text into a new one, so a failed copy loses both.)
    if (std::rename(temp.getFile().getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) == 0)
        return true;
    return file.existsAsFile() && rewrite_in_place(file, text);
#endif
}
} // namespace

juce::File temporary_sibling(const juce::File& target)
{
    const auto tag = juce::String::toHexString(juce::Random().nextInt());
    return target.getParentDirectory().getNonexistentChildFile("." + target.getFileName() + "-" + tag, ".tmp",
                                                               false);
}

bool replace_file_safely(const juce::File& target, const juce::String& text)
{
    const auto file = file_behind(target);
    if (file == juce::File())
        return false;
    // Removes the temporary file whenever it is not moved into place.
    const juce::TemporaryFile temp(file, temporary_sibling(file));
    const auto size = text.getNumBytesAsUTF8();
    {
        // Unbuffered, so that every write reports whether all of it reached the file;
        // a buffered stream would drop the result of a short write at the flush.
        juce::FileOutputStream out(temp.getFile(), 0);
        if (!out.openedOk())
            return false;
#if !JUCE_WINDOWS
        // Before any of the text is in it, so that it is never readable by more
        // people than the file it replaces.
        take_permissions(temp.getFile(), file);
#endif
        if (!out.write(text.toRawUTF8(), size))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    // The size on disk confirms that nothing was lost on the way.
    if (temp.getFile().getSize() != (juce::int64)size)
        return false;
    return move_into_place(temp, file, text);
}
bool read_file_safely(const juce::File& file, size_t max_bytes, juce::String& text)
{
    text = {};
    juce::FileInputStream in(file);
    if (!in.openedOk())
        return false;
    juce::MemoryBlock data;
    // One byte more than allowed tells a file that is too large.
    const auto limit = static_cast<ssize_t>(max_bytes) + 1;
    if (in.readIntoMemoryBlock(data, limit) > (size_t)max_bytes || in.getStatus().failed())
        return false;
    text = text_of_file_data(std::move(data));
    return true;
}

juce::String text_of_file_data(juce::MemoryBlock data)
{
    // The framework's conversion looks at the byte after data that is only a
    // byte-order mark: a zero byte there ends the text.
    const auto size = data.getSize();
    data.ensureSize(size + 1, true);
    return juce::String::createStringFromData(data.getData(), (int)size);
}
