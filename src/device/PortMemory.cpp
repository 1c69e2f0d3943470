/*
 * Holds a pair of port names and a flag in fields and, when built with a settings file, writes
 * each change through to it. The constructor fills the fields from the file; remember and
 * set_follow_hardware then update the fields first and the file second, and touch neither when
 * nothing changed. find works from the fields alone, so it behaves the same with or without a
 * file.
 */
#include "device/PortMemory.h"

namespace
{
const char* const INPUT_KEY = "lastInput";
const char* const OUTPUT_KEY = "lastOutput";
const char* const FOLLOW_KEY = "followHardware";
const char* const CONTROLLER_NAME = "ZELTA";

juce::PropertiesFile::Options options()
{
    juce::PropertiesFile::Options o;
    o.applicationName = "ZELTA Editor";
#if JUCE_LINUX || JUCE_BSD
    // Under the user's configuration folder, as the desktop's convention has it.
    o.folderName = ".config/ZELTA Editor";
#else
    o.folderName = "ZELTA Editor";
#endif
    o.filenameSuffix = ".settings";
    o.osxLibrarySubFolder = "Application Support";
    o.storageFormat = juce::PropertiesFile::storeAsXML;
    return o;
}

// Gives -1 when no name matches, as StringArray::indexOf does, so find can test both ways of
// looking with one check.
int first_named_like_controller(const juce::StringArray& names)
{
    for (int i = 0; i < names.size(); ++i)
        if (PortMemory::named_like_controller(names[i]))
            return i;
    return -1;
}
} // namespace

PortMemory::PortMemory() = default;

PortMemory::PortMemory(const juce::File& settings)
    : file(std::make_unique<juce::PropertiesFile>(settings, options()))
{
    // A key missing from the file gives an empty string, which find takes as nothing remembered.
    input_name = file->getValue(INPUT_KEY);
    output_name = file->getValue(OUTPUT_KEY);
    follows = file->getBoolValue(FOLLOW_KEY, false);
}

void PortMemory::set_follow_hardware(bool follow)
{
    if (follow == follows)
        return;
    follows = follow;
    if (file != nullptr)
    {
        file->setValue(FOLLOW_KEY, follow);
        file->saveIfNeeded();
    }
}

PortMemory::~PortMemory() = default;

bool PortMemory::named_like_controller(const juce::String& name)
{
    return name.containsIgnoreCase(CONTROLLER_NAME);
}

juce::File PortMemory::user_settings_file()
{
    return options().getDefaultFile();
}

void PortMemory::remember(const juce::String& input, const juce::String& output)
{
    if (input == input_name && output == output_name)
        return;
    input_name = input;
    output_name = output;
    if (file == nullptr)
        return;
    file->setValue(INPUT_KEY, input);
    file->setValue(OUTPUT_KEY, output);
    file->saveIfNeeded();
}

std::optional<std::pair<int, int>> PortMemory::find(const juce::StringArray& inputs,
                                                    const juce::StringArray& outputs) const
{
    // Half a pair counts as none. A remembered pair rules out the search by controller name: if
    // only its input is listed, output is -1 and the result is empty.
    const bool remembered = input_name.isNotEmpty() && output_name.isNotEmpty();
    const int input = remembered ? inputs.indexOf(input_name) : first_named_like_controller(inputs);
    const int output = remembered ? outputs.indexOf(output_name) : first_named_like_controller(outputs);
    if (input < 0 || output < 0)
        return std::nullopt;
    return std::make_pair(input, output);
}
