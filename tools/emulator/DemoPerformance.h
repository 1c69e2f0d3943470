#pragma once

#include "ControllerEmulator.h"

#include "device/Clock.h"

#include <memory>
#include <vector>

// A short performance on an emulated controller, as someone trying it would
// play: a knob turned up, a slider moved up and back, four buttons pressed in
// turn, another knob turned down, the cross fader moved across and one more
// button pressed, over LENGTH_MS. Each move goes through the emulator, so it
// sends what that control's settings call for now, as the controller does.
// Runs on the clock's timers (the message thread).
class DemoPerformance
{
public:
    static constexpr double LENGTH_MS = 10000.0;
    // How often due moves are played.
    static constexpr int TICK_MS = 20;

    struct Move
    {
        enum What
        {
            TURN,  // an analog control to a position, 0 to 127
            PUSH,  // a button pushed down
            LET_GO // a button let go
        };
        double at_ms; // from the start of the performance
        What what;
        int index; // the emulator's index of the control
        int position = 0;
    };

    DemoPerformance(ControllerEmulator& controller, Clock& clock);
    ~DemoPerformance();

    // Every move of the performance, in the order played; the last comes before
    // LENGTH_MS, and every button pushed is let go.
    static const std::vector<Move>& script();

    // Plays from the first move; a performance under way starts again.
    void start();
    // Ends it at once: no move is played after.
    void stop();
    bool playing() const { return timer->running(); }

private:
    void on_tick();

    ControllerEmulator& emulator;
    Clock& clock;
    double started = 0.0;
    size_t next = 0;
    // Last: it goes first, before anything its calls use.
    std::unique_ptr<Clock::Timer> timer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DemoPerformance)
};
