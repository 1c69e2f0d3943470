#include "app/EditCommands.h"

#include "layout/ControlList.h"
#include "model/BulkEdit.h"
#include "session/DiffTexts.h"
#include "session/EditTexts.h"

namespace
{
// Gives the ids in the order the group lists its controls. A BUTTON becomes a digital setting, any
// other type an analog one.
std::vector<SettingId> group_settings(ControlGroup group)
{
    std::vector<SettingId> ids;
    for (const auto* control : ControlGroups::controls(ControlList::get(), group))
        ids.push_back(
            {control->type() == BUTTON ? SettingKind::DIGITAL : SettingKind::ANALOG, control->id()});
    return ids;
}

// The group's words opening a caption: "Knobs", "All controls".
juce::String group_caption(ControlGroup group)
{
    const auto words = ControlGroups::words(group);
    // Only the first letter is raised, so "knobs" becomes "Knobs"; step names use the words
    // unchanged, as they stand inside a phrase.
    return words.substring(0, 1).toUpperCase() + words.substring(1);
}
} // namespace

EditCommands::EditCommands(EditorSession& editor_session, StatusCaption& status)
    : session(editor_session), caption(status)
{
}

bool EditCommands::undo()
{
    // The name is read first, because after the undo the history's next step to undo is a
    // different one.
    const auto name = session.history().undo_name();
    if (!session.history().undo())
        return false;
    caption.show("Undone: " + name);
    return true;
}

bool EditCommands::redo()
{
    const auto name = session.history().redo_name();
    if (!session.history().redo())
        return false;
    caption.show("Redone: " + name);
    return true;
}

void EditCommands::copy(const Control* selected)
{
    if (selected == nullptr)
        return;
    const bool analog = selected->type() != BUTTON;
    clipboard.copy(session.configuration(), analog, selected->id());
    caption.show("The settings of " + EditTexts::control(analog, selected->id()) + " were copied");
}

void EditCommands::paste(const Control* selected)
{
    if (selected == nullptr)
        return;
    const bool analog = selected->type() != BUTTON;
    if (clipboard.empty())
    {
        caption.show_failure("Copy a control's settings first");
        return;
    }
    if (clipboard.holds_analog() != analog)
    {
        caption.show_failure("The settings of " + EditTexts::kind(clipboard.holds_analog()) +
                             " cannot be pasted onto " + EditTexts::kind(analog));
        return;
    }
    session.history().begin_step(
        "paste onto " +
        DiffTexts::name({analog ? SettingKind::ANALOG : SettingKind::DIGITAL, selected->id()}));
    clipboard.paste(session.configuration(), analog, selected->id());
    session.history().end_step();
    caption.show("The settings of " + EditTexts::control(clipboard.holds_analog(), clipboard.source()) +
                 " were pasted onto " + EditTexts::control(analog, selected->id()));
}

void EditCommands::set_group_channel(ControlGroup group, int channel)
{
    // Channels run from 1 to 16: 0 becomes 1 and 20 becomes 16. The model and the caption both get
    // the limited value, so the caption tells what was really set.
    const int c = juce::jlimit(1, 16, channel);
    session.history().begin_step("MIDI channel of " + ControlGroups::words(group));
    BulkEdit::set_channel(session.configuration(), group_settings(group), c);
    session.history().end_step();
    caption.show(group_caption(group) + " now send on MIDI channel " + juce::String(c));
}

// Unlike the channel, first and step are handed on without limiting, and the caption repeats them
// as given.
void EditCommands::number_group(ControlGroup group, int first, int step)
{
    session.history().begin_step("numbering of " + ControlGroups::words(group));
    BulkEdit::number(session.configuration(), group_settings(group), first, step);
    session.history().end_step();
    caption.show(group_caption(group) + " numbered from " + juce::String(first) + " in steps of " +
                 juce::String(step));
}
