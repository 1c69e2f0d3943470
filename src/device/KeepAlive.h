#pragma once

#include "device/Clock.h"
#include "device/MIDI.h"

#include <functional>

// Watches over a connected controller: once a second it pings a controller that
// has said nothing since the tick before, and on the third silent tick in a row
// it ends the link. Anything the controller says counts, a settings reply as much
// as a ping reply: one that loses messages sent close together may lose pings
// while settings go back and forth. Runs on the message thread.
class KeepAlive
{
public:
    static constexpr int TICK_MS = 1000;
    static constexpr int SILENT_TICKS = 3;

    // pinged, when given, hears of every ping sent (the synchroniser paces its own
    // messages after it).
    KeepAlive(MIDI& link, Clock& clock, std::function<void()> pinged = {});
    ~KeepAlive();

    // The link came up: the ticks begin, none missed yet.
    void start();
    void stop();
    // The controller said something.
    void heard() { missed_ticks = 0; }
    // One tick: a ping on each of the first two without a word from the
    // controller, and the link dropped on the third.
    void tick();

    bool running() const { return timer->running(); }
    int missed() const { return missed_ticks; }

private:
    MIDI& link;
    std::function<void()> pinged;
    int missed_ticks = 0;

    // Last: it goes first, before anything its calls use.
    std::unique_ptr<Clock::Timer> timer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeepAlive)
};
