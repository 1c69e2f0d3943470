#pragma once

#include "device/MIDIState.h"
#include "device/MemoryCommit.h"
#include "device/SyncListener.h"
#include "model/SettingId.h"

// Told by the editor session, on the message thread, what happened to the link,
// the model and the synchroniser, after the session itself has dealt with it.
// Every report has an empty default: a listener takes only those it needs.
class SessionListener
{
public:
    virtual ~SessionListener() = default;

    // The link's state changed. CONNECTED is told before the synchroniser starts
    // reading the controller; DISCONNECTED after the synchroniser, the commit and
    // the edit history have heard of it, so a listener may open a pair at once.
    virtual void on_link_state(MIDIState) {}
    // Channel messages the controller sent (channels count from 1).
    virtual void on_cc(int /*channel*/, int /*number*/, int /*value*/) {}
    virtual void on_note_on(int /*channel*/, int /*number*/, int /*value*/) {}
    virtual void on_note_off(int /*channel*/, int /*number*/, int /*value*/) {}
    // A setting of the model changed, the user's edit or the controller's report,
    // after the synchroniser and the edit history heard of it.
    virtual void on_setting_changed(SettingId) {}
    // The synchroniser's reports (see SyncListener); the passes of a commit end
    // in on_committed instead of on_sync_done.
    virtual void on_sync_progress() {}
    virtual void on_sync_done(const SyncResult&) {}
    virtual void on_sync_state() {}
    virtual void on_sync_differs(SettingId) {}
    virtual void on_committed(const CommitResult&) {}
};
