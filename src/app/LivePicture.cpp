#include "app/LivePicture.h"

#include "layout/ControlList.h"
#include "model/ControlName.h"
#include "model/MessageOrigin.h"
#include "session/ControlWords.h"

LivePicture::LivePicture(EditorSession& editor_session, EditorComponent& picture_view,
                         PanelComponent& control_panel, StatusCaption& status_caption,
                         std::function<bool()> dialog_up)
    : session(editor_session)
    , picture(picture_view)
    , panel(control_panel)
    , caption(status_caption)
    , dialog_showing(std::move(dialog_up))
{
    session.add_listener(this);
}

LivePicture::~LivePicture()
{
    session.remove_listener(this);
}

void LivePicture::on_cc(int channel, int number, int value)
{
    route(channel, CC, number, value, false);
}

void LivePicture::on_note_on(int channel, int number, int value)
{
    route(channel, NOTE, number, value, false);
}

void LivePicture::on_note_off(int channel, int number, int value)
{
    // Shares the mode NOTE with note on; the flag alone keeps a release off the monitor.
    route(channel, NOTE, number, value, true);
}

// The monitor names analog controls and buttons' on values; the picture also
// shows a button let go.
void LivePicture::route(int channel, Mode mode, int number, int value, bool note_off)
{
    const auto origin = MessageOrigin::find(session.configuration(), channel, mode, number, value, note_off);
    const auto& layout = ControlList::get();
    const Control* control = nullptr;
    if (origin.has_value())
        control = origin->id.kind == SettingKind::ANALOG ? layout.find_analog(origin->id.index)
                                                         : layout.find_digital(origin->id.index);
    const bool analog = origin.has_value() && origin->id.kind == SettingKind::ANALOG;
    if (control != nullptr && !note_off && (analog || origin->pressed))
    {
        // The user's name for the control, when it has one.
        const auto own = ControlWords::own_name(session.configuration(), *control);
        panel.received(own.isEmpty() ? control->name().toUpperCase() : ControlName::capitals(own), channel,
                       mode, number, value);
    }
    panel.set_activity(true);
    if (control == nullptr)
        return;
    if (analog)
        picture.set_position(control, origin->position);
    else
        picture.set_lit(control, origin->pressed);
    // The keyboard focus stays where it is, unless it is in the editor that the
    // new selection replaces: then it goes to the new one's first field.
    if (follow && control != picture.selected() && !panel.typing() && !dialog_showing())
    {
        if (panel.hasKeyboardFocus(true))
            picture.select_control(*control);
        else
            picture.select_keeping_focus(*control);
    }
}

void LivePicture::clear()
{
    picture.clear_live();
}

void LivePicture::remember_in(PortMemory& port_memory)
{
    // Kept as a plain pointer: the memory must outlive its use here.
    memory = &port_memory;
    follow = memory->follow_hardware();
}

void LivePicture::set_follow_hardware(bool follow_now)
{
    follow = follow_now;
    // Without a memory the choice lasts only as long as this object.
    if (memory != nullptr)
        memory->set_follow_hardware(follow_now);
    caption.show(follow_now ? "The picture now selects the control you move on your ZELTA"
                            : "The picture no longer follows your ZELTA");
}
