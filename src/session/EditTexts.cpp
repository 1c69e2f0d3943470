/*
 * Builds short captions from fixed words and the control names that DiffTexts::name() finds in the
 * layout. EditorSession gives step() to the edit history to name its steps; these keep the
 * layout's case, while conflict() and control() return upper case.
 */
#include "session/EditTexts.h"

#include "session/DiffTexts.h"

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
        // SEVERAL shares its word with values outside the list, so step() still gives a full name,
        // as in "Knob 6 settings".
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
    if (others.empty())
        return {};
    // Two names fit the editor's line; more are counted.
    juce::StringArray names;
    for (size_t i = 0; i < others.size() && i < 2; ++i)
        names.add(DiffTexts::name(others[i]).toUpperCase());
    // The size is unsigned, so 2 is taken off only when there are more than two: 4 others give
    // "AND 2 MORE", 2 give nothing.
    const auto more =
        others.size() > 2 ? " AND " + juce::String(others.size() - 2) + " MORE" : juce::String();
    return "SAME AS " + names.joinIntoString(", ") + more;
}

juce::String EditTexts::control(bool analog, int index)
{
    return DiffTexts::name({analog ? SettingKind::ANALOG : SettingKind::DIGITAL, index}).toUpperCase();
}

juce::String EditTexts::kind(bool analog)
{
    return analog ? "a knob or slider" : "a button";
}
