#include "app/SafeFile.h"

bool replace_file_safely(const juce::File& target, const juce::String& text)
{
    const juce::TemporaryFile temp(target);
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
