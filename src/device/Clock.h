#pragma once

#include <functional>
#include <memory>

// Where the session's parts take the time from and set their timers by. In the
// program it is the system's monotonic clock and the message loop's timers;
// a test gives a clock it moves itself, so that minutes of a controller's time
// pass in a moment and every run of a sequence takes the same course. Runs on
// the message thread.
class Clock
{
public:
    // A repeating timer: once started it calls back every interval, on the
    // message thread, until stopped.
    class Timer
    {
    public:
        virtual ~Timer() = default;
        // Starts again from now: the first call comes interval_ms from now.
        virtual void start(int interval_ms) = 0;
        virtual void stop() = 0;
        virtual bool running() const = 0;
    };

    virtual ~Clock() = default;

    // Milliseconds of a clock that never goes back.
    virtual double now() const = 0;
    // A timer that calls back on this clock, stopped until started.
    virtual std::unique_ptr<Timer> timer(std::function<void()> callback) = 0;

    // The system's: juce::Time::getMillisecondCounterHiRes and juce::Timer.
    static Clock& system();
};
