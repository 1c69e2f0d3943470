#pragma once

#include "app/StatusCaption.h"
#include "layout/Control.h"
#include "layout/ControlGroups.h"
#include "model/SettingsClipboard.h"
#include "session/EditorSession.h"

#include <vector>

// The Edit menu's commands on the model: undo and redo, copying a control's
// settings and pasting them onto another, and the bulk edits of a group. Each
// change is one step of the edit history, and the caption says what was done.
class EditCommands
{
public:
    EditCommands(EditorSession& session, StatusCaption& caption);

    // Takes back or does again the user's last step through the model, so the
    // controller receives the values while connected.
    bool undo();
    bool redo();
    // Copies the control's settings and its name.
    void copy(const Control* selected);
    // Pastes them onto the control as one step, unless it is of the other kind
    // (the caption says so).
    void paste(const Control* selected);
    bool can_paste() const { return !clipboard.empty(); }
    // Sets the channel of, or numbers, a group of controls as one step.
    void set_group_channel(ControlGroup group, int channel);
    void number_group(ControlGroup group, int first, int step);

private:
    EditorSession& session;
    StatusCaption& caption;
    SettingsClipboard clipboard;

    JUCE_DECLARE_NON_COPYABLE(EditCommands)
};
