/*
 * Counts by going through all the slots; no running total is kept.
 */
#include "model/SyncState.h"

#include <algorithm>

int SyncState::count(SettingSync state) const
{
    return (int)std::count(states.begin(), states.end(), state);
}
