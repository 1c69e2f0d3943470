#include "app/SafeFile.h"

juce::File temporary_sibling(const juce::File& target)
{
    const auto tag = juce::String::toHexString(juce::Random().nextInt());
    return target.getParentDirectory().getNonexistentChildFile("." + target.getFileName() + "-" + tag, ".tmp",
                                                               false);
}

bool replace_file_safely(const juce::File& target, const juce::String& text)
{
    // Removes the temporary file whenever it is not moved into place.
    const juce::TemporaryFile temp(target, temporary_sibling(target));
    const auto size = text.getNumBytesAsUTF8();
    {
        // Unbuffered, so that every write reports whether all of it reached the file;
        // a buffered stream would drop the result of a short write at the flush.
        juce::FileOutputStream out(temp.getFile(), 0);
        if (!out.openedOk() || !out.write(text.toRawUTF8(), size))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    // The size on disk confirms that nothing was lost on the way.
    if (temp.getFile().getSize() != (juce::int64)size)
        return false;
    return temp.overwriteTargetFileWithTemporary();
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
