#pragma once

#include "model/Model.h"
#include "model/SettingId.h"

#include <vector>

// Where two configurations differ in what they would have the controller do:
// setting by setting, the fields that the controller would receive differently.
// A control disabled in both differs in nothing; one enabled in only one of them
// differs in that alone. Names are not compared (the controller has none).
class SettingsDiff
{
public:
    enum class Field
    {
        ENABLED,
        CHANNEL,
        MESSAGE, // CC (1) or note (0)
        NUMBER,
        RANGE_MIN,
        RANGE_MAX,
        INVERT,
        ON_VALUE,
        OFF_VALUE,
        TOGGLE,
        ABLETON
    };

    struct FieldChange
    {
        Field field;
        int ours; // flags as 1 and 0, channels counted from 1
        int theirs;
    };

    struct Change
    {
        SettingId id;
        // Empty for a setting whose value on their side is not known.
        std::vector<FieldChange> fields;
    };

    // The settings where ours and theirs differ, in slot order, with those whose
    // value on their side is unknown.
    SettingsDiff(const Model& ours, const Model& theirs, const std::vector<SettingId>& unknown = {});

    const std::vector<Change>& changes() const { return list; }
    bool empty() const { return list.empty(); }
    int settings() const { return (int)list.size(); }
    // The controls on the panel picture they belong to: a button and its LED are one.
    int controls() const;

private:
    std::vector<Change> list;
};
