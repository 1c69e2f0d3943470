#pragma once

#include "model/SettingValues.h"

#include <array>

// What quitting now would lose. A setting's value is in no file when it is
// neither the file's (as last opened or saved) nor the one the controller or the
// start put there: a value the user made, which only the editor holds. The
// controller's own values are on the controller; a value of the user's that a
// first connection replaced stays at risk, since it is only one undo away.
//
// Besides, the controller may hold settings its memory does not: the editor
// sent some since the last proof that the memory holds the controller's
// settings (a commit checked, a reload from the memory, a new connection).
class UnsavedWork
{
public:
    explicit UnsavedWork(const Model& model);

    // A setting of the model changed; users: the user made it (or undid one);
    // replaces_users: the controller's value took the place of one of the user's.
    void on_change(SettingId id, bool users, bool replaces_users);
    // The model's values are now those of a file (opened or saved).
    void kept_in_file();
    // Some value of the user's is in no file.
    bool in_no_file() const;
    // How many settings hold such values.
    int settings_in_no_file() const;

    // The controller was sent settings (an edit, Send to ZELTA, its factory
    // settings): its memory may not hold what it holds.
    void sent_to_controller() { memory_behind = true; }
    // The controller's settings are its memory's: a commit proven, a reload, a
    // new connection.
    void controller_matches_memory() { memory_behind = false; }
    bool controller_ahead_of_memory() const { return memory_behind; }

private:
    bool at_risk(int index) const;

    const Model& model;
    std::array<SettingValues, SettingId::COUNT> file_values;
    std::array<SettingValues, SettingId::COUNT> others_values;
    bool has_file = false;
    bool memory_behind = false;
};
