/*
 * Turns the changes held by a SettingsDiff into text for the user. A line starts with the
 * control's name from the layout and then gives each differing field as a label and two values,
 * ours before theirs. lines() sorts the changes by name and passes each to line(), while summary()
 * needs only the diff's two counts. Nothing is kept between calls.
 */
#include "session/DiffTexts.h"

#include "layout/ControlList.h"

#include <algorithm>

namespace
{
using Field = SettingsDiff::Field;

// The field's label in the editors' words, lower case; empty where the values
// speak for themselves.
juce::String label(Field field)
{
    switch (field)
    {
        case Field::CHANNEL:
            return "channel";
        case Field::NUMBER:
            return "control ID";
        case Field::RANGE_MIN:
            return "range min";
        case Field::RANGE_MAX:
            return "range max";
        case Field::INVERT:
            return "range invert";
        case Field::ON_VALUE:
            return "on value";
        case Field::OFF_VALUE:
            return "off value";
        case Field::TOGGLE:
            return "toggle";
        case Field::ABLETON:
            return "Ableton mode";
        // With an empty label, line() leaves out the label and its space, so the text reads
        // "enabled in the file, disabled on the controller".
        case Field::ENABLED:
        case Field::MESSAGE:
        default:
            return {};
    }
}

juce::String value(Field field, int v)
{
    switch (field)
    {
        case Field::ENABLED:
            return v != 0 ? "enabled" : "disabled";
        case Field::MESSAGE:
            return v != 0 ? "CC" : "note";
        case Field::INVERT:
        case Field::TOGGLE:
        case Field::ABLETON:
            return v != 0 ? "on" : "off";
        case Field::CHANNEL:
        case Field::NUMBER:
        case Field::RANGE_MIN:
        case Field::RANGE_MAX:
        case Field::ON_VALUE:
        case Field::OFF_VALUE:
        default:
            // Numbers are shown just as the model holds them; no offset is added, not even to a
            // channel.
            return juce::String(v);
    }
}

juce::String counted(int n, const char* one, const char* many)
{
    // Only exactly 1 takes the singular: 0 gives "0 settings", 1 gives "1 setting".
    return juce::String(n) + " " + (n == 1 ? one : many);
}
} // namespace

juce::String DiffTexts::line(const SettingsDiff::Change& change, const juce::String& ours,
                             const juce::String& theirs)
{
    // Without fields there are no two values to set side by side, so the line only says on which
    // side the setting is unknown.
    if (change.fields.empty())
        return name(change.id) + ": unknown " + theirs;
    juce::StringArray parts;
    for (const auto& f : change.fields)
    {
        const auto head = label(f.field);
        parts.add((head.isEmpty() ? juce::String() : head + " ") + value(f.field, f.ours) + " " + ours +
                  ", " + value(f.field, f.theirs) + " " + theirs);
    }
    return name(change.id) + ": " + parts.joinIntoString("; ");
}

juce::StringArray DiffTexts::lines(const SettingsDiff& diff, const juce::String& ours,
                                   const juce::String& theirs)
{
    // The auto makes a copy, so sorting it leaves the diff as it was.
    auto changes = diff.changes();
    std::sort(changes.begin(), changes.end(),
              [](const SettingsDiff::Change& a, const SettingsDiff::Change& b)
              { return name(a.id).compareNatural(name(b.id)) < 0; });
    juce::StringArray out;
    for (const auto& change : changes)
        out.add(line(change, ours, theirs));
    return out;
}

juce::String DiffTexts::summary(const SettingsDiff& diff)
{
    return counted(diff.settings(), "setting", "settings") + " on " +
           counted(diff.controls(), "control", "controls") + " will change";
}

juce::String DiffTexts::name(SettingId id)
{
    const auto& layout = ControlList::get();
    // A kind that is neither ANALOG nor DIGITAL is looked up as an LED.
    const Control* control = id.kind == SettingKind::ANALOG    ? layout.find_analog(id.index)
                             : id.kind == SettingKind::DIGITAL ? layout.find_digital(id.index)
                                                               : layout.find_led(id.index);
    return control != nullptr ? control->name() : juce::String();
}
