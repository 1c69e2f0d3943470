#include "session/SyncTexts.h"

#include "device/ModelMessages.h"
#include "layout/ControlGroups.h"
#include "session/DiffTexts.h"

#include <algorithm>
#include <array>

namespace
{
// Names the first few settings of the list, then says how many more there are.
juce::String names(std::vector<SettingId> ids)
{
    constexpr size_t SHOWN = 3;
    // Sorted before the cut, so that the settings named are the first in picture order and not the
    // first that happened to fail. Five ids give "A, B, C and 2 more"; three give "A, B, C".
    ids = SyncTexts::in_picture_order(std::move(ids));
    juce::StringArray parts;
    for (size_t i = 0; i < ids.size() && i < SHOWN; ++i)
        parts.add(SyncTexts::name(ids[i]));
    auto text = parts.joinIntoString(", ");
    // The test also keeps the unsigned subtraction from wrapping round for a list shorter than
    // SHOWN.
    if (ids.size() > SHOWN)
        text << " and " << (int)(ids.size() - SHOWN) << " more";
    return text;
}

juce::String kind(bool cc, int number)
{
    return (cc ? "CC " : "note ") + juce::String(number);
}
} // namespace

// Sorts by a rank looked up for each setting's slot. The slot indexes the table unchecked, so the
// ids passed in must be valid. Duplicates are kept and end up side by side.
std::vector<SettingId> SyncTexts::in_picture_order(std::vector<SettingId> ids)
{
    // Each setting's place in the order, by slot; a control the layout does not
    // name keeps its slot's place after all that it names.
    std::array<int, SettingId::COUNT> place{};
    // Starting at COUNT puts these fallback ranks behind the ones handed out from 0 below, and
    // adding the slot keeps them distinct.
    for (int slot = 0; slot < SettingId::COUNT; ++slot)
        place[(size_t)slot] = SettingId::COUNT + slot;
    int next = 0;
    for (const auto* control : ControlGroups::controls(ControlList::get(), ControlGroup::ALL))
    {
        // The layout knows control types, the model only setting kinds: a control that is not a
        // button counts as analog.
        const SettingId id{control->type() == BUTTON ? SettingKind::DIGITAL : SettingKind::ANALOG,
                           control->id()};
        // A control without a setting in the model has no slot to index with; it is skipped and
        // uses up no rank.
        if (id.valid())
            place[(size_t)id.slot()] = next++;
    }
    // The count runs on from the controls, which places the LEDs after them.
    for (int i = 0; i < Model::LED_COUNT; ++i)
        place[(size_t)SettingId{SettingKind::LED, i}.slot()] = next++;
    std::stable_sort(ids.begin(), ids.end(),
                     [&place](SettingId a, SettingId b)
                     { return place[(size_t)a.slot()] < place[(size_t)b.slot()]; });
    return ids;
}

// Zero takes the plural, "0 settings", which done() can show when a send was cut short with no
// failures listed.
juce::String SyncTexts::settings(int n)
{
    return juce::String(n) + (n == 1 ? " setting" : " settings");
}

juce::String SyncTexts::progress(SyncPass pass, int done)
{
    // Passes other than SEND and CHECK are all worded as reading.
    const char* verb = pass == SyncPass::SEND    ? "Sending settings"
                       : pass == SyncPass::CHECK ? "Checking your ZELTA's memory"
                                                 : "Reading settings";
    // Three full stops: the program's typeface has no ellipsis character.
    return juce::String(verb) + "... " + juce::String(done) + " of " + juce::String(SettingId::COUNT);
}

juce::String SyncTexts::replaced(int n, const juce::String& source)
{
    // Without a source the text runs "replaced 12 of yours"; with one, "replaced 12 of
    // live-set.zelta's".
    return "Your ZELTA's settings replaced " + juce::String(n) + " of " +
           (source.isEmpty() ? juce::String("yours") : source + "'s") + "; Undo brings them back";
}

juce::String SyncTexts::taken(SyncPass pass)
{
    return juce::String(pass == SyncPass::RESET ? "Factory settings restored on your ZELTA"
                                                : "Your ZELTA's saved settings loaded") +
           "; Undo brings back yours";
}

CaptionText SyncTexts::done(const SyncResult& result, const juce::String& connected,
                            const juce::String& source)
{
    const int failed = (int)result.failed.size();
    if (result.pass == SyncPass::SEND)
    {
        if (failed == 0 && !result.cut_short)
            return CaptionText::success("All " + juce::String(SettingId::COUNT) +
                                        " settings sent and confirmed");
        return CaptionText::failed(juce::String(result.cut_short ? "Sending stopped: " : "") +
                                   settings(failed) + " not confirmed by your ZELTA" +
                                   (failed > 0 ? ": " + names(result.failed) : juce::String()));
    }
    const bool asked_for = result.pass == SyncPass::LOAD || result.pass == SyncPass::RESET;
    juce::StringArray parts;
    if (!result.replaced.empty())
        parts.add(asked_for ? taken(result.pass) : replaced((int)result.replaced.size(), source));
    if (failed > 0)
        parts.add(settings(failed) + " could not be read from your ZELTA: " + names(result.failed));
    if (result.unsent > 0)
        parts.add(settings(result.unsent) + " you changed " + (result.unsent == 1 ? "is" : "are") +
                  " not yet on your ZELTA: Device menu, Send to ZELTA");
    const auto detail = parts.joinIntoString("; ");
    // Settings replaced or not yet sent are news; settings not read, a failure.
    const auto caption = [failed](const juce::String& text) { return CaptionText{text, failed > 0}; };
    if (result.pass == SyncPass::CONNECT)
    {
        // After "Connected!" the detail follows as a sentence; after a longer
        // caption, as a clause.
        if (detail.isEmpty())
            return caption(connected);
        return caption(connected + (connected.endsWith("!") ? " " : "; ") + detail);
    }
    if (detail.isNotEmpty())
        return caption(detail);
    if (result.pass == SyncPass::LOAD)
        return caption("The configuration was loaded from your ZELTA successfully");
    if (result.pass == SyncPass::RESET)
        return caption("The configuration was restored to factory default settings");
    return {};
}

CaptionText SyncTexts::committed(const CommitResult& result)
{
    using Outcome = CommitResult::Outcome;
    switch (result.outcome)
    {
        case Outcome::STORED:
            return CaptionText::success("The configuration was saved to your ZELTA and checked");
        case Outcome::LINK_LOST:
            return CaptionText::failed("The connection to your ZELTA was lost while saving to its memory");
        case Outcome::INTERRUPTED:
            return {};
        case Outcome::STOPPED:
            return CaptionText::failed(
                "Save to Device did not finish: a configuration was opened before your "
                "ZELTA's memory was checked");
        case Outcome::NOT_STORED:
        default:
            break;
    }
    const auto tries = " after " + juce::String(result.tries) + (result.tries == 1 ? " try" : " tries");
    juce::StringArray parts;
    if (!result.not_stored.empty())
        parts.add(settings((int)result.not_stored.size()) + " not stored in your ZELTA's memory" + tries +
                  ": " + names(result.not_stored));
    if (!result.unread.empty())
        parts.add(settings((int)result.unread.size()) + " could not be read back from your ZELTA's memory" +
                  (result.not_stored.empty() ? tries : juce::String()) + ": " + names(result.unread));
    return CaptionText::failed(parts.joinIntoString("; "));
}

CaptionText SyncTexts::differs(SettingId id, const Model& model)
{
    juce::String held;
    const int i = id.index;
    if (id.kind == SettingKind::ANALOG)
    {
        const auto r = ModelMessages::message(*model.analog(i));
        held = r.enabled ? "channel " + juce::String(r.midi_channel) + ", " + kind(r.cc, r.number) +
                               ", range " + juce::String(r.min_value) + " to " + juce::String(r.max_value) +
                               (r.invert ? ", inverted" : "")
                         : juce::String("it disabled");
    }
    else if (id.kind == SettingKind::DIGITAL)
    {
        const auto r = ModelMessages::message(*model.digital(i));
        held = r.enabled ? "channel " + juce::String(r.midi_channel) + ", " + kind(r.cc, r.number) + ", on " +
                               juce::String(r.on_value) + ", off " + juce::String(r.off_value) +
                               (r.toggle ? ", toggle" : "")
                         : juce::String("it disabled");
    }
    else
    {
        const auto r = ModelMessages::message(*model.led(i));
        held = r.enabled ? "channel " + juce::String(r.midi_channel) + ", " + kind(r.cc, r.number) +
                               (r.ableton ? ", Ableton mode" : "")
                         : juce::String("it disabled");
    }
    return CaptionText::failed(name(id) + ": your ZELTA holds " + held);
}

juce::String SyncTexts::opened(int unsent)
{
    if (unsent == 0)
        return {};
    return "The configuration file was loaded successfully; " + settings(unsent) +
           " differ from your ZELTA: Device menu, Send to ZELTA";
}

juce::String SyncTexts::note(SettingSync state)
{
    switch (state)
    {
        case SettingSync::UNKNOWN:
            return "NOT READ FROM ZELTA";
        case SettingSync::DIFFERS:
            return "ZELTA KEPT ITS VALUE";
        case SettingSync::UNSENT:
            return "NOT YET ON ZELTA";
        // These states show no line, and neither does a state added later until it gets a case of
        // its own.
        case SettingSync::UNREAD:
        case SettingSync::CONFIRMED:
        case SettingSync::CHECKING:
        default:
            return {};
    }
}

juce::String SyncTexts::name(SettingId id)
{
    return DiffTexts::name(id).toUpperCase();
}
