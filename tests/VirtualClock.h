#pragma once

#include "device/Clock.h"

#include <cstdint>
#include <optional>
#include <vector>

// A clock that moves only when told: a test runs minutes of a controller's time
// in a moment, and the same steps always take the same course. Its timers call
// back from advance(), one at a time, at the time each is due.
class VirtualClock : public Clock
{
public:
    // Starts where a system's millisecond counter might be, well past zero.
    static constexpr double START_MS = 1.0e6;

    ~VirtualClock() override;

    double now() const override { return time; }
    std::unique_ptr<Timer> timer(std::function<void()> callback) override;

    // When the first of the running timers is due, if any runs.
    std::optional<double> next_due() const;
    // Moves to the time the first timer is due, if that is no later than until,
    // and calls it back; true when one was called.
    bool fire_next(double until);
    // Moves to the time (never back), calling no timer.
    void move_to(double until);

private:
    class VirtualTimer;
    VirtualTimer* first_due() const;

    double time = START_MS;
    std::uint64_t starts = 0;
    std::vector<VirtualTimer*> timers;
};
