#include "session/SafeFile.h"

#include "session/SystemFiles.h"

namespace
{
// The file a save replaces: for a symbolic link, the file at the end of its
// chain of links, so that the links stay and that file takes the text. Null for
// a chain of links that never ends.
juce::File file_behind(const juce::File& target)
{
    if (const auto real = SystemFiles::real_path(target); real != juce::File())
        return real;
    // A file not there yet, or a link to one: the links are followed one at a
    // time, as far as the system follows them.
    auto file = target;
    for (int links = 0; links < 40 && file.isSymbolicLink(); ++links)
        file = file.getLinkedTarget();
    return file.isSymbolicLink() ? juce::File() : file;
}

// The save itself: true once the target holds the text.
bool replace(const juce::File& target, const juce::String& text)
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
            // No file can be made beside it (a folder this user may not write): a
            // file that may itself be written takes the text in place.
            return SystemFiles::write_in_place(file, text);
        // Before any of the text is in it, so that it is never readable by more
        // people than the file it replaces.
        SystemFiles::take_permissions(temp.getFile(), file);
        if (!out.write(text.toRawUTF8(), size))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    // On the disk before it replaces anything, and its size there confirms that
    // nothing was lost on the way.
    if (!SystemFiles::flush_to_disk(temp.getFile()) || temp.getFile().getSize() != (juce::int64)size)
        return false;
    return SystemFiles::move_into_place(temp, file, text);
}
// Why a save of so many bytes over target failed, looked at after it did.
SaveProblem why_not_saved(const juce::File& target, size_t bytes)
{
    const auto file = file_behind(target);
    if (file == juce::File())
        return SaveProblem::WRITE_FAILED;
    if (file.isDirectory())
        return SaveProblem::IS_FOLDER;
    const auto folder = file.getParentDirectory();
    if (!folder.isDirectory())
        return SaveProblem::NO_FOLDER;
    {
        // Whether a new file may be made there, as a save makes one; it goes at
        // once. The permissions alone do not tell: root passes over them.
        const juce::TemporaryFile probe(file, temporary_sibling(file));
        const juce::FileOutputStream out(probe.getFile(), 0);
        if (!out.openedOk())
            return SaveProblem::FOLDER_READ_ONLY;
    }
    if (folder.getBytesFreeOnVolume() < (juce::int64)bytes)
        return SaveProblem::DISK_FULL;
    return SaveProblem::WRITE_FAILED;
}
} // namespace

juce::File temporary_sibling(const juce::File& target)
{
    const auto tag = juce::String::toHexString(juce::Random().nextInt());
    return target.getParentDirectory().getNonexistentChildFile("." + target.getFileName() + "-" + tag, ".tmp",
                                                               false);
}

bool replace_file_safely(const juce::File& target, const juce::String& text, SaveProblem* problem)
{
    // A folder is never replaced by the file, even where the system would let
    // the move take its place (Wine moves a file over a folder, whatever it holds).
    if (const auto file = file_behind(target); file != juce::File() && file.isDirectory())
    {
        if (problem != nullptr)
            *problem = SaveProblem::IS_FOLDER;
        return false;
    }
    const bool saved = replace(target, text);
    if (problem != nullptr)
        *problem = saved ? SaveProblem::NONE : why_not_saved(target, text.getNumBytesAsUTF8());
    return saved;
}

bool read_file_safely(const juce::File& file, size_t max_bytes, juce::String& text, bool* too_large)
{
    text = {};
    if (too_large != nullptr)
        *too_large = false;
    juce::FileInputStream in(file);
    if (!in.openedOk())
        return false;
    juce::MemoryBlock data;
    // One byte more than allowed tells a file that is too large.
    const auto limit = static_cast<ssize_t>(max_bytes) + 1;
    const auto size = in.readIntoMemoryBlock(data, limit);
    if (in.getStatus().failed())
        return false;
    if (size > (size_t)max_bytes)
    {
        if (too_large != nullptr)
            *too_large = true;
        return false;
    }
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
