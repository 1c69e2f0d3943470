#pragma once

#include "model/Model.h"
#include "model/SettingId.h"

#include <array>
#include <vector>

// The enabled controls that send the same message as another, so that nothing
// can tell from a message which of them sent it: analog controls with the same
// channel, message type and number, a button with such an analog control, and
// buttons that also share their on value (as the monitor tells buttons apart).
// LEDs send nothing and take no part.
class ConflictMap
{
public:
    ConflictMap() = default;
    explicit ConflictMap(const Model& model) { update(model); }

    // Finds every conflict of the model anew.
    void update(const Model& model);

    // The other controls (analog controls and buttons) that control id collides
    // with, in slot order; empty when none.
    const std::vector<SettingId>& with(SettingId id) const;
    bool any() const;

private:
    static constexpr int CONTROLS = Model::ANALOG_COUNT + Model::DIGITAL_COUNT;
    std::array<std::vector<SettingId>, CONTROLS> others;
};
