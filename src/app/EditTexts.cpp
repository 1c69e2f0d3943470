/*
 * Words the names of settings, edit steps and clashes for display. Control names come from
 * DiffTexts, so a control is worded alike in each of these texts, and this code adds only the
 * part, the prefix or the capitals.
 */
#include "app/EditTexts.h"

#include "app/DiffTexts.h"

juce::String EditTexts::part(SettingPart part)
{
    switch (part)
    {
        case SettingPart::NAME:
            return "name";
        case SettingPart::ENABLED:
            return "enabled";
        case SettingPart::MODE:
            return "message type";
        case SettingPart::CHANNEL:
            return "channel";
        case SettingPart::NUMBER:
            return "control ID";
        case SettingPart::RANGE:
            return "range";
        case SettingPart::INVERT:
            return "range invert";
        case SettingPart::ON_VALUE:
            return "on value";
        case SettingPart::OFF_VALUE:
            return "off value";
        case SettingPart::TOGGLE:
            return "toggle";
        case SettingPart::ABLETON:
            return "Ableton mode";
        // SEVERAL shares the fallback, so a value outside the enumerators also gives a usable
        // word.
        case SettingPart::SEVERAL:
        default:
            return "settings";
    }
}

juce::String EditTexts::step(SettingId id, SettingPart p)
{
    return DiffTexts::name(id) + " " + part(p);
}

juce::String EditTexts::conflict(const std::vector<SettingId>& others)
{
    // Without this an empty list would give a bare "SAME AS ".
    if (others.empty())
        return {};
    juce::StringArray names;
    for (const auto id : others)
        names.add(DiffTexts::name(id).toUpperCase());
    // Two others named A1 and A2 give "SAME AS A1, A2".
    return "SAME AS " + names.joinIntoString(", ");
}

juce::String EditTexts::control(bool analog, int index)
{
    return DiffTexts::name({analog ? SettingKind::ANALOG : SettingKind::DIGITAL, index}).toUpperCase();
}

juce::String EditTexts::kind(bool analog)
{
    return analog ? "a knob or slider" : "a button";
}
