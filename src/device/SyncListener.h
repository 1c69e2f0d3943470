#pragma once

#include "model/SettingId.h"

#include <vector>

// The passes the synchroniser runs over all 83 settings.
enum class SyncPass
{
    NONE,
    CONNECT, // reading them once the link is up
    LOAD,    // reading them after the controller reloaded its memory
    RESET,   // reading them after the controller returned to its factory settings
    COMPARE, // reading them to compare with the model's, which stay as they are
    SEND,    // sending the model's, each confirmed by read-back
    CHECK    // reading them after the controller reloaded the memory it was told
             // to store them in, to compare with the model's, which stay as they are
};

// How a pass ended.
struct SyncResult
{
    SyncPass pass = SyncPass::NONE;
    // The settings the pass could not read, or could not get confirmed.
    std::vector<SettingId> failed;
    // Settings the user changed that are not on the controller (after a compare
    // pass: the settings where the model and the controller differ).
    int unsent = 0;
    // A send pass ended before it got through every setting.
    bool cut_short = false;
    // The settings whose values of the user's (edited or opened before the first
    // connection of the run) the controller's replaced; the edit history holds
    // them as one step. After a read the user asked for (LOAD, RESET): every
    // setting whose value it replaced, the step of that command.
    std::vector<SettingId> replaced;
};

// Told by the synchroniser, on the message thread.
class SyncListener
{
public:
    virtual ~SyncListener() = default;
    // The running pass got further, or a pass started.
    virtual void on_sync_progress() = 0;
    virtual void on_sync_done(const SyncResult& result) = 0;
    // One or more settings changed their confirmation state.
    virtual void on_sync_state() = 0;
    // A read-back after the user's edit found the controller holding another value,
    // which the model now holds.
    virtual void on_sync_differs(SettingId id) = 0;
};
