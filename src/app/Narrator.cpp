#include "app/Narrator.h"

#include "session/ControlWords.h"

Narrator::Narrator(EditorSession& editor_session, EditorComponent& panel_picture, Announcer& speaker)
    : session(editor_session), picture(panel_picture), announcer(speaker)
{
    // The user's name for the control comes first: "Filter cutoff, channel 3, CC 74".
    picture.describer = [this](const Control& control)
    {
        const auto& model = session.configuration();
        const auto own = ControlWords::own_name(model, control);
        const auto words = ControlWords::describe(model, control);
        return own.isEmpty() ? words : own + ", " + words;
    };
    session.add_listener(this);
}

Narrator::~Narrator()
{
    stopTimer();
    session.remove_listener(this);
    picture.describer = nullptr;
}

juce::String Narrator::words(const Control& control) const
{
    auto text = control.name() + ", " + picture.describe(control);
    const auto marks = PictureControl::marks_in_words(picture.mark(&control), picture.conflicted(&control));
    if (marks.isNotEmpty())
        text << ", " << marks;
    return text;
}

void Narrator::selected(const Control& control)
{
    stopTimer();
    edit_pending = false;
    announcer.say(words(control));
}

// The button's LED is part of the button on the picture.
void Narrator::on_setting_changed(SettingId id)
{
    const auto* control = picture.selected();
    if (control == nullptr)
        return;
    const bool analog = control->type() != BUTTON;
    if ((id.kind == SettingKind::ANALOG) != analog || id.index != control->id())
        return;
    edit_pending = true;
    startTimer(rest_ms);
}

void Narrator::flush()
{
    stopTimer();
    if (!edit_pending)
        return;
    edit_pending = false;
    if (const auto* control = picture.selected())
        announcer.say(words(*control));
}
