#include "session/UnsavedWork.h"

UnsavedWork::UnsavedWork(const Model& configuration) : model(configuration)
{
    for (int slot = 0; slot < SettingId::COUNT; ++slot)
        others_values[(size_t)slot] = SettingValues::of(model, SettingId::from_slot(slot));
}

void UnsavedWork::on_change(SettingId id, bool users, bool replaces_users)
{
    // A value of the user's taken away by the controller is still the user's
    // work: the value left at risk is the one before, kept as it was.
    if (!users && !replaces_users)
        others_values[(size_t)id.slot()] = SettingValues::of(model, id);
}

void UnsavedWork::kept_in_file()
{
    for (int slot = 0; slot < SettingId::COUNT; ++slot)
        file_values[(size_t)slot] = SettingValues::of(model, SettingId::from_slot(slot));
    has_file = true;
}

bool UnsavedWork::at_risk(int slot) const
{
    const auto now = SettingValues::of(model, SettingId::from_slot(slot));
    return now != others_values[(size_t)slot] && (!has_file || now != file_values[(size_t)slot]);
}

bool UnsavedWork::in_no_file() const
{
    for (int slot = 0; slot < SettingId::COUNT; ++slot)
        if (at_risk(slot))
            return true;
    return false;
}

int UnsavedWork::settings_in_no_file() const
{
    int count = 0;
    for (int slot = 0; slot < SettingId::COUNT; ++slot)
        count += at_risk(slot) ? 1 : 0;
    return count;
}
