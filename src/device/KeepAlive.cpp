/*
 * Pings a connected controller on each tick and counts the ticks; the one that brings the count to
 * SILENT_TICKS stops the timer and disconnects instead of pinging.
 */
#include "device/KeepAlive.h"

KeepAlive::KeepAlive(MIDI& midi_link, std::function<void()> on_ping)
    : link(midi_link), pinged(std::move(on_ping))
{
}

KeepAlive::~KeepAlive()
{
    stopTimer();
}

void KeepAlive::start()
{
    missed_ticks = 0;
    startTimer(TICK_MS);
}

void KeepAlive::stop()
{
    stopTimer();
    missed_ticks = 0;
}

void KeepAlive::tick()
{
    if (link.state() != CONNECTED)
        return;
    if (++missed_ticks < SILENT_TICKS)
    {
        link.ping();
        if (pinged)
            pinged();
        return;
    }
    stopTimer();
    link.disconnect();
}
