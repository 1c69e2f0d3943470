#include "model/ConfigurationCheck.h"

#include "model/XmlGuard.h"

#include <array>

namespace
{
using Problem = ConfigurationCheck::Problem;
using Finding = ConfigurationCheck::Finding;

constexpr const char* TAGS[] = {"Analog", "Digital", "LED"};
constexpr SettingKind KINDS[] = {SettingKind::ANALOG, SettingKind::DIGITAL, SettingKind::LED};

int count_of(SettingKind kind)
{
    return kind == SettingKind::ANALOG    ? Model::ANALOG_COUNT
           : kind == SettingKind::DIGITAL ? Model::DIGITAL_COUNT
                                          : Model::LED_COUNT;
}

// The kind of records an element name holds, exactly as the reader compares it;
// -1 for any other name.
int kind_index(const juce::String& tag)
{
    for (int k = 0; k < 3; ++k)
        if (tag == TAGS[k])
            return k;
    return -1;
}

Finding about(Problem problem, SettingId record)
{
    Finding f;
    f.problem = problem;
    f.record = record;
    f.has_record = true;
    f.id = record.index;
    f.element = TAGS[(int)record.kind];
    return f;
}

Finding only(Problem problem)
{
    Finding f;
    f.problem = problem;
    return f;
}

// The records of a document, in the order the editor writes them, and whether
// each has its element: the first one without names where a cut-short text stops.
std::array<bool, SettingId::COUNT> present_records(const juce::XmlElement& root)
{
    std::array<bool, SettingId::COUNT> present{};
    for (auto* child : root.getChildIterator())
    {
        const int k = kind_index(child->getTagName());
        const int id = child->getIntAttribute("id", -1);
        if (k >= 0 && id >= 0 && id < count_of(KINDS[k]))
            present[(size_t)SettingId{KINDS[k], id}.slot()] = true;
    }
    return present;
}

// A text the reader could not parse: empty, cut short (the start of a document
// whose root is never closed, and which parses once closed after its last
// complete tag), or no XML.
Finding unparsed(const juce::String& text)
{
    if (text.trim().isEmpty())
        return only(Problem::EMPTY);
    // The root's start tag: after the declaration, comments and instructions.
    int at = 0;
    for (;;)
    {
        at = text.indexOfChar(at, '<');
        if (at < 0)
            return only(Problem::NOT_XML);
        if (text.substring(at, at + 4) == "<!--")
            at = text.indexOf(at, "-->");
        else if (text.substring(at, at + 2) == "<?")
            at = text.indexOf(at, "?>");
        else
            break;
        if (at < 0)
            return only(Problem::NOT_XML);
    }
    int end = at + 1;
    while (end < text.length() && (juce::CharacterFunctions::isLetterOrDigit(text[end]) ||
                                   juce::String("_-:.").containsChar(text[end])))
        ++end;
    const auto root_name = text.substring(at + 1, end);
    if (root_name.isEmpty() || text.indexOf(end, "</" + root_name) >= 0)
        return only(Problem::NOT_XML);
    // Closed after its last complete tag, or the one before (a cut inside a
    // value that holds '>').
    int cut = text.length();
    for (int tries = 0; tries < 3; ++tries)
    {
        cut = text.substring(0, cut).lastIndexOfChar('>');
        if (cut < end)
            break;
        const auto closed = text.substring(0, cut + 1) + "</" + root_name + ">";
        if (!XmlGuard::acceptable(closed))
            continue;
        const auto root = juce::XmlDocument::parse(closed);
        if (root == nullptr)
            continue;
        const auto present = present_records(*root);
        for (int slot = 0; slot < SettingId::COUNT; ++slot)
            if (!present[(size_t)slot])
                return about(Problem::ENDS_EARLY, SettingId::from_slot(slot));
        auto f = only(Problem::ENDS_EARLY);
        f.element = root_name;
        return f;
    }
    return only(Problem::NOT_XML);
}

// What keeps a record's element from reading: its mode, then its integers in
// the order the record reads them.
Finding record_problem(SettingId record, const juce::XmlElement& e)
{
    auto f = about(Problem::BAD_VALUE, record);
    const auto mode = e.getStringAttribute("mode");
    if (!e.hasAttribute("mode") || (mode != "cc" && mode != "note"))
    {
        f.problem = e.hasAttribute("mode") ? Problem::BAD_VALUE : Problem::NO_ATTRIBUTE;
        f.attribute = "mode";
        f.value = mode;
        return f;
    }
    const juce::StringArray integers =
        record.kind == SettingKind::ANALOG    ? juce::StringArray{"channel", "number", "min", "max"}
        : record.kind == SettingKind::DIGITAL ? juce::StringArray{"channel", "number", "on", "off"}
                                              : juce::StringArray{"channel", "number"};
    for (const auto& name : integers)
    {
        const int value = e.getIntAttribute(name, -1);
        const bool in_range = name == "channel" ? value >= 1 && value <= 16 : value >= 0 && value <= 127;
        if (in_range)
            continue;
        f.problem = e.hasAttribute(name) ? Problem::BAD_VALUE : Problem::NO_ATTRIBUTE;
        f.attribute = name;
        f.value = e.getStringAttribute(name);
        return f;
    }
    // The record refused it, yet none of its values is out of range: named as
    // the record it is.
    f.attribute = "mode";
    f.value = mode;
    return f;
}
} // namespace

juce::String ConfigurationCheck::allowed(const juce::String& attribute)
{
    if (attribute == "mode")
        return "\"cc\" or \"note\"";
    return attribute == "channel" ? "1 to 16" : "0 to 127";
}

ConfigurationCheck::Finding ConfigurationCheck::first_problem(const juce::String& text)
{
    // In the order Model::read refuses texts: the size, the guard, the parser.
    if (const auto bytes = text.getNumBytesAsUTF8(); bytes > Model::MAX_DOCUMENT_BYTES)
    {
        auto f = only(Problem::TOO_LARGE);
        f.bytes = bytes;
        return f;
    }
    switch (XmlGuard::verdict(text))
    {
        case XmlGuard::Verdict::TOO_DEEP:
            return only(Problem::TOO_DEEP);
        case XmlGuard::Verdict::DOCUMENT_TYPE:
            return only(Problem::DOCUMENT_TYPE);
        case XmlGuard::Verdict::MALFORMED:
            return unparsed(text);
        case XmlGuard::Verdict::ACCEPTABLE:
        default:
            break;
    }
    const auto root = juce::XmlDocument::parse(text);
    if (root == nullptr)
        return unparsed(text);

    // Each child under its kind and id, as the reader files them.
    std::array<std::vector<const juce::XmlElement*>, 3> slots;
    for (int k = 0; k < 3; ++k)
        slots[(size_t)k].assign((size_t)count_of(KINDS[k]), nullptr);
    int position = 0;
    for (auto* child : root->getChildIterator())
    {
        ++position;
        Finding f;
        f.position = position;
        f.element = child->getTagName();
        f.id = child->getIntAttribute("id", -1);
        if (f.id < 0)
        {
            f.problem = child->hasAttribute("id") ? Problem::NEGATIVE_ID : Problem::NO_ID;
            f.value = child->getStringAttribute("id");
            return f;
        }
        const int k = kind_index(f.element);
        if (k < 0)
        {
            f.problem = Problem::UNKNOWN_ELEMENT;
            return f;
        }
        auto& of_kind = slots[(size_t)k];
        if ((size_t)f.id >= of_kind.size())
        {
            f.problem = Problem::ID_TOO_LARGE;
            return f;
        }
        if (of_kind[(size_t)f.id] != nullptr)
        {
            auto twice = about(Problem::DUPLICATE, {KINDS[k], f.id});
            twice.position = position;
            return twice;
        }
        of_kind[(size_t)f.id] = child;
    }

    // Each record read from its element, in the reader's order: the analog
    // controls, then each button with its LED.
    Model scratch(nullptr);
    const auto check = [&slots](SettingId record, const auto& reads) -> Finding
    {
        const auto* e = slots[(size_t)record.kind][(size_t)record.index];
        if (e == nullptr)
            return about(Problem::MISSING, record);
        if (!reads(e))
            return record_problem(record, *e);
        return {};
    };
    for (int i = 0; i < Model::ANALOG_COUNT; ++i)
        if (const auto f =
                check({SettingKind::ANALOG, i}, [&](auto* e) { return scratch.analog(i)->read(e); });
            f.found())
            return f;
    for (int i = 0; i < Model::DIGITAL_COUNT; ++i)
    {
        if (const auto f =
                check({SettingKind::DIGITAL, i}, [&](auto* e) { return scratch.digital(i)->read(e); });
            f.found())
            return f;
        if (const auto f = check({SettingKind::LED, i}, [&](auto* e) { return scratch.led(i)->read(e); });
            f.found())
            return f;
    }
    return {};
}
