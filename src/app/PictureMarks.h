#pragma once

#include "model/ConflictMap.h"
#include "session/EditorSession.h"
#include "views/EditorComponent.h"
#include "views/PanelComponent.h"

// The marks on the panel picture and the notes under the selected control's
// editors: the controls whose messages collide with others', and those whose
// settings are not known to be on the controller. Follows the session.
class PictureMarks : private SessionListener
{
public:
    PictureMarks(EditorSession& session, EditorComponent& picture, PanelComponent& panel);
    ~PictureMarks() override;

    // The model holds a configuration (read from a controller or a file): from
    // now on collisions count. The defaults it starts with put every control on
    // one message, which is no conflict of the user's.
    void set_configured();
    // Marks the controls that collide, and names them in the selected editor.
    void update_conflicts();
    // The editors of the selected control say what it collides with and when
    // what they show is not known to be on the controller.
    void show_notes();
    const ConflictMap& conflicts() const { return map; }

private:
    void on_setting_changed(SettingId) override { update_conflicts(); }
    void on_sync_done(const SyncResult& result) override;
    void on_sync_state() override;

    EditorSession& session;
    EditorComponent& picture;
    PanelComponent& panel;
    ConflictMap map;
    bool configured = false;

    JUCE_DECLARE_NON_COPYABLE(PictureMarks)
};
