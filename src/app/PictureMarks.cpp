/*
 * Turns the session's state into marks on the picture and notes in the editors. Session callbacks
 * drive it: a changed setting refreshes the conflict flags, a sync state change refreshes the
 * marks, and both end in show_notes(), which reads the conflict map and the synchroniser for the
 * selected control. The map is first filled once a configuration counts as loaded.
 */
#include "app/PictureMarks.h"

#include "layout/ControlList.h"
#include "session/EditTexts.h"
#include "session/SyncTexts.h"

namespace
{
ControlMark mark(SettingSync state)
{
    switch (state)
    {
        case SettingSync::UNKNOWN:
            return ControlMark::UNKNOWN;
        case SettingSync::DIFFERS:
            return ControlMark::DIFFERS;
        case SettingSync::UNSENT:
            return ControlMark::UNSENT;
        case SettingSync::UNREAD:
        case SettingSync::CONFIRMED:
        case SettingSync::CHECKING:
        default:
            return ControlMark::NONE;
    }
}

// A button and its LED show one mark: the graver of the two.
ControlMark mark(SettingSync button, SettingSync led)
{
    // A button that is UNSENT with an LED that DIFFERS gives DIFFERS, and so does the reverse.
    const auto a = mark(button);
    const auto b = mark(led);
    // An unknown value is the graver news, then a value the controller kept.
    for (const auto m : {ControlMark::UNKNOWN, ControlMark::DIFFERS, ControlMark::UNSENT})
        if (a == m || b == m)
            return m;
    return ControlMark::NONE;
}
} // namespace

PictureMarks::PictureMarks(EditorSession& editor_session, EditorComponent& picture_view,
                           PanelComponent& control_panel)
    : session(editor_session), picture(picture_view), panel(control_panel)
{
    session.add_listener(this);
    update_conflicts();
}

PictureMarks::~PictureMarks()
{
    session.remove_listener(this);
}

void PictureMarks::set_configured()
{
    configured = true;
    update_conflicts();
}

void PictureMarks::on_sync_done(const SyncResult& result)
{
    // A comparing read leaves the model as it was.
    if (!configured && result.pass != SyncPass::COMPARE)
        set_configured();
}

void PictureMarks::update_conflicts()
{
    // Until set_configured() the map stays as constructed, yet the loops below still write each
    // control's flag.
    if (configured)
        map.update(session.configuration());
    const auto& layout = ControlList::get();
    for (int i = 0; i < Model::ANALOG_COUNT; ++i)
        picture.set_conflict(layout.find_analog(i), !map.with({SettingKind::ANALOG, i}).empty());
    for (int i = 0; i < Model::DIGITAL_COUNT; ++i)
        picture.set_conflict(layout.find_digital(i), !map.with({SettingKind::DIGITAL, i}).empty());
    show_notes();
}

void PictureMarks::on_sync_state()
{
    const auto& layout = ControlList::get();
    const auto& states = session.synchroniser().states();
    for (int i = 0; i < Model::ANALOG_COUNT; ++i)
        picture.set_mark(layout.find_analog(i), mark(states.get({SettingKind::ANALOG, i})));
    for (int i = 0; i < Model::DIGITAL_COUNT; ++i)
        picture.set_mark(layout.find_digital(i),
                         mark(states.get({SettingKind::DIGITAL, i}), states.get({SettingKind::LED, i})));
    show_notes();
}

void PictureMarks::show_notes()
{
    // Nothing in this class reacts to a new selection: the notes follow it only when show_notes()
    // runs again.
    const auto* control = picture.selected();
    if (control == nullptr)
        return;
    // The id doubles as the setting's index within its kind: button 3 takes its notes from DIGITAL
    // 3 and LED 3.
    const int id = control->id();
    // The controls this one collides with come first.
    const auto note = [this](SettingId setting)
    {
        juce::StringArray parts;
        parts.add(EditTexts::conflict(map.with(setting)));
        parts.add(SyncTexts::note(session.synchroniser().state(setting)));
        // Empty parts go before the join, so a lone text gets no stray separator.
        parts.removeEmptyStrings();
        return parts.joinIntoString("; ");
    };
    if (control->type() == BUTTON)
    {
        panel.digital_editor()->set_note(note({SettingKind::DIGITAL, id}));
        panel.led_editor()->set_note(note({SettingKind::LED, id}));
    }
    else
    {
        panel.analog_editor()->set_note(note({SettingKind::ANALOG, id}));
    }
}
