#include "VirtualClock.h"

#include <algorithm>

class VirtualClock::VirtualTimer : public Clock::Timer
{
public:
    VirtualTimer(VirtualClock& owner, std::function<void()> on_tick)
        : clock(owner), callback(std::move(on_tick))
    {
        clock.timers.push_back(this);
    }
    ~VirtualTimer() override
    {
        auto& list = clock.timers;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }

    void start(int interval_ms) override
    {
        interval = std::max(1, interval_ms);
        due = clock.time + interval;
        // Timers due at the same moment are called in the order they were started.
        order = ++clock.starts;
        is_running = true;
    }
    void stop() override { is_running = false; }
    bool running() const override { return is_running; }

    VirtualClock& clock;
    std::function<void()> callback;
    int interval = 1;
    double due = 0.0;
    std::uint64_t order = 0;
    bool is_running = false;
};

VirtualClock::~VirtualClock() = default;

std::unique_ptr<Clock::Timer> VirtualClock::timer(std::function<void()> callback)
{
    return std::make_unique<VirtualTimer>(*this, std::move(callback));
}

VirtualClock::VirtualTimer* VirtualClock::first_due() const
{
    VirtualTimer* first = nullptr;
    for (auto* t : timers)
        if (t->is_running &&
            (first == nullptr || t->due < first->due || (t->due == first->due && t->order < first->order)))
            first = t;
    return first;
}

std::optional<double> VirtualClock::next_due() const
{
    if (const auto* first = first_due())
        return first->due;
    return std::nullopt;
}

bool VirtualClock::fire_next(double until)
{
    auto* first = first_due();
    if (first == nullptr || first->due > until)
        return false;
    time = std::max(time, first->due);
    // A repeating timer is due again an interval later, unless its call starts
    // or stops it.
    first->due += first->interval;
    first->order = ++starts;
    first->callback();
    return true;
}

void VirtualClock::move_to(double until)
{
    time = std::max(time, until);
}
