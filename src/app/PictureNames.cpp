#include "app/PictureNames.h"

#include "layout/ControlList.h"
#include "session/ControlWords.h"

PictureNames::PictureNames(EditorSession& editor_session, EditorComponent& panel_picture,
                           StatusCaption& status)
    : session(editor_session), picture(panel_picture), caption(status)
{
    session.add_listener(this);
    update();
}

PictureNames::~PictureNames()
{
    session.remove_listener(this);
}

void PictureNames::update()
{
    for (int i = 0; i < Model::ANALOG_COUNT; ++i)
        show({SettingKind::ANALOG, i});
    for (int i = 0; i < Model::DIGITAL_COUNT; ++i)
        show({SettingKind::DIGITAL, i});
}

void PictureNames::set_shown(bool shown_now)
{
    picture.show_names(shown_now);
    caption.show(shown_now ? "The picture now shows the controls' names"
                           : "The picture no longer shows the controls' names");
}

void PictureNames::on_setting_changed(SettingId id)
{
    show(id);
}

void PictureNames::show(SettingId id)
{
    const auto& layout = ControlList::get();
    // A button and its LED share one place on the picture.
    const auto* control =
        id.kind == SettingKind::ANALOG ? layout.find_analog(id.index) : layout.find_digital(id.index);
    if (control != nullptr)
        picture.set_name(control, ControlWords::own_name(session.configuration(), *control));
}
