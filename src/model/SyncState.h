#pragma once

#include "model/SettingId.h"

#include <array>

// How far each of the model's settings is known to be on the connected controller.
enum class SettingSync
{
    UNREAD,    // not yet read from the controller since the link came up
    CONFIRMED, // the controller reported what the model holds
    CHECKING,  // changed and sent; its read-back is still to come
    UNKNOWN,   // the controller did not answer for it: the value was not read
    DIFFERS,   // a read-back found another value, which the model then took
    UNSENT     // changed while the link was down, or opened from a file, and not
               // yet on the controller
};

// The confirmation state of all 83 settings, kept beside the model.
class SyncState
{
public:
    SettingSync get(SettingId id) const { return states[(size_t)id.slot()]; }
    void set(SettingId id, SettingSync state) { states[(size_t)id.slot()] = state; }
    int count(SettingSync state) const;

private:
    std::array<SettingSync, SettingId::COUNT> states{};
};
