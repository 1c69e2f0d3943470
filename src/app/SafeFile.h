#pragma once

#include <juce_core/juce_core.h>

// Replaces a file's contents with text (UTF-8, no byte-order mark, line endings as
// they are) so that a failure never leaves a damaged file: the text goes into a
// temporary file beside the target, every write and the flush to the disk are
// checked, and only a complete temporary file is moved over the target. On
// failure the target is left exactly as it was and the result is false.
bool replace_file_safely(const juce::File& target, const juce::String& text);
