#include "session/ConfigurationFile.h"

#include "model/XmlGuard.h"
#include "session/DiffTexts.h"
#include "session/SafeFile.h"

namespace
{
using Problem = ConfigurationCheck::Problem;

// "1st", "2nd", "3rd", "11th", "22nd".
juce::String ordinal(int n)
{
    const int tens = n % 100;
    const int ones = n % 10;
    const char* suffix = (tens >= 11 && tens <= 13) ? "th"
                         : ones == 1                ? "st"
                         : ones == 2                ? "nd"
                         : ones == 3                ? "rd"
                                                    : "th";
    return juce::String(n) + suffix;
}

// The record's control as the picture names it ("Knob 6"), else by its element.
juce::String control(const ConfigurationCheck::Finding& f)
{
    const auto name = DiffTexts::name(f.record);
    return name.isNotEmpty() ? name : f.element + " " + juce::String(f.id);
}

// A value as the file holds it: a number as it is, anything else in quotes.
juce::String shown(const juce::String& value)
{
    const bool number = value.isNotEmpty() && value.trim().containsOnly("-+0123456789");
    return number ? value : "\"" + value + "\"";
}

// What kept a file from being read at all.
juce::String unreadable(const juce::File& file)
{
    if (!file.exists())
        return "it does not exist";
    if (file.isDirectory())
        return "it is a folder";
    if (!juce::FileInputStream(file).openedOk())
        return "you do not have permission to read it";
    return "the disk could not read it";
}

juce::String unsaved(SaveProblem problem)
{
    switch (problem)
    {
        case SaveProblem::IS_FOLDER:
            return "it is a folder";
        case SaveProblem::NO_FOLDER:
            return "the folder does not exist";
        case SaveProblem::FOLDER_READ_ONLY:
            return "the folder cannot be written";
        case SaveProblem::DISK_FULL:
            return "the disk is full";
        case SaveProblem::WRITE_FAILED:
        case SaveProblem::NONE:
        default:
            return "writing to the disk failed";
    }
}

const char* const NOT_A_CONFIGURATION = " is not a configuration: ";
} // namespace

juce::String ConfigurationFile::open(const juce::File& file, const juce::String& subject,
                                     const std::function<bool(const juce::String&)>& take)
{
    juce::String text;
    bool large = false;
    if (!read_file_safely(file, Model::MAX_DOCUMENT_BYTES, text, &large))
    {
        if (large)
            return subject + NOT_A_CONFIGURATION + too_large(file.getSize());
        return subject + " could not be opened: " + unreadable(file);
    }
    if (take(text))
        return {};
    const auto why = problem(text);
    // The check names every text the reader refuses; should one slip past it,
    // the line still says what is known.
    return subject + NOT_A_CONFIGURATION +
           (why.isNotEmpty() ? why : juce::String("the editor cannot read it"));
}

juce::String ConfigurationFile::save(const juce::File& file, const juce::String& subject,
                                     const juce::String& text)
{
    SaveProblem why = SaveProblem::NONE;
    if (replace_file_safely(file, text, &why))
        return {};
    return subject + " could not be saved: " + unsaved(why);
}

juce::String ConfigurationFile::problem(const juce::String& text)
{
    const auto finding = ConfigurationCheck::first_problem(text);
    return finding.found() ? words(finding) : juce::String();
}

juce::String ConfigurationFile::too_large(juce::int64 bytes)
{
    constexpr double MB = 1024.0 * 1024.0;
    const auto limit = juce::String(juce::roundToInt((double)Model::MAX_DOCUMENT_BYTES / MB));
    // A file whose size the system does not tell (a pipe, a device) was found
    // too large by reading it; one just past the limit would read as the limit.
    const auto megabytes = juce::String((double)bytes / MB, 1);
    const auto size = megabytes.getDoubleValue() > (double)Model::MAX_DOCUMENT_BYTES / MB
                          ? megabytes + " MB"
                          : "over " + limit + " MB";
    return "it is " + size + " (a configuration is under " + limit + " MB)";
}

juce::String ConfigurationFile::words(const ConfigurationCheck::Finding& f)
{
    const auto element = "its " + ordinal(f.position) + " element";
    const auto record = f.element + " id " + juce::String(f.id);
    switch (f.problem)
    {
        case Problem::TOO_LARGE:
            return too_large((juce::int64)f.bytes);
        case Problem::EMPTY:
            return "it is empty";
        case Problem::NOT_XML:
            return "it is not XML";
        case Problem::ENDS_EARLY:
            return f.has_record ? "it ends before " + control(f)
                                : "it ends before its " + f.element + " element is closed";
        case Problem::TOO_DEEP:
            return "its elements are nested deeper than " + juce::String(XmlGuard::MAX_DEPTH) + " levels";
        case Problem::DOCUMENT_TYPE:
            return "it has a document type definition (a configuration has none)";
        case Problem::NO_ID:
            return element + " (" + f.element + ") has no id";
        case Problem::NEGATIVE_ID:
            return element + " (" + f.element + ") has id " + shown(f.value) + " (0 or more allowed)";
        case Problem::UNKNOWN_ELEMENT:
            return element + " is a " + f.element +
                   " element (a configuration has Analog, Digital and LED ones)";
        case Problem::ID_TOO_LARGE:
        {
            const int last = f.element == "Analog"    ? Model::ANALOG_COUNT - 1
                             : f.element == "Digital" ? Model::DIGITAL_COUNT - 1
                                                      : Model::LED_COUNT - 1;
            return element + " (" + f.element + ") has id " + juce::String(f.id) + " (0 to " +
                   juce::String(last) + " allowed)";
        }
        case Problem::DUPLICATE:
            return "it has " + control(f) + " twice (" + record + ")";
        case Problem::MISSING:
            return "it has no " + control(f) + " (" + record + ")";
        case Problem::NO_ATTRIBUTE:
            return control(f) + " has no " + f.attribute;
        case Problem::BAD_VALUE:
            return control(f) + "'s " + f.attribute + " is " +
                   (f.attribute == "mode" ? "\"" + f.value + "\"" : shown(f.value)) + " (" +
                   ConfigurationCheck::allowed(f.attribute) + " allowed)";
        case Problem::NONE:
        default:
            return {};
    }
}
