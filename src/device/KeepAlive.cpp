#include "device/KeepAlive.h"

KeepAlive::KeepAlive(MIDI& midi_link) : link(midi_link) {}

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
        return;
    }
    stopTimer();
    link.disconnect();
}
