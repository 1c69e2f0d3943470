#pragma once

#include "app/StatusCaption.h"
#include "session/EditorSession.h"
#include "views/EditorComponent.h"

// The controls' own names on the panel picture, as the model holds them: a
// button shows its name, or its LED's when it has none. "Show Names" turns them
// off and on; they show unless the user turned them off, so a configuration
// with names shows them at once, and one without looks as it always did.
class PictureNames : private SessionListener
{
public:
    PictureNames(EditorSession& session, EditorComponent& picture, StatusCaption& caption);
    ~PictureNames() override;

    // Gives the picture every control's name from the model (after a file was
    // opened, which reports no change).
    void update();

    bool shown() const { return picture.names_shown(); }
    // The user's choice; the caption says what it does.
    void set_shown(bool shown);

private:
    void on_setting_changed(SettingId id) override;
    void show(SettingId id);

    EditorSession& session;
    EditorComponent& picture;
    StatusCaption& caption;

    JUCE_DECLARE_NON_COPYABLE(PictureNames)
};
