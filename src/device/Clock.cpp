#include "device/Clock.h"

#include <juce_events/juce_events.h>

namespace
{
class SystemTimer : public Clock::Timer, private juce::Timer
{
public:
    explicit SystemTimer(std::function<void()> on_tick) : callback(std::move(on_tick)) {}
    ~SystemTimer() override { stopTimer(); }

    void start(int interval_ms) override { startTimer(interval_ms); }
    void stop() override { stopTimer(); }
    bool running() const override { return isTimerRunning(); }

private:
    void timerCallback() override { callback(); }

    std::function<void()> callback;
};

class SystemClock : public Clock
{
public:
    double now() const override { return juce::Time::getMillisecondCounterHiRes(); }
    std::unique_ptr<Timer> timer(std::function<void()> callback) override
    {
        return std::make_unique<SystemTimer>(std::move(callback));
    }
};
} // namespace

Clock& Clock::system()
{
    static SystemClock clock;
    return clock;
}
