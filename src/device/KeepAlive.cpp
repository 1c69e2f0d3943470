#include "device/KeepAlive.h"

KeepAlive::KeepAlive(MIDI& midi_link, Clock& time, std::function<void()> on_ping)
    : link(midi_link), pinged(std::move(on_ping)), timer(time.timer([this] { tick(); }))
{
}

KeepAlive::~KeepAlive()
{
    timer->stop();
}

void KeepAlive::start()
{
    missed_ticks = 0;
    timer->start(TICK_MS);
}

void KeepAlive::stop()
{
    timer->stop();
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
    timer->stop();
    link.disconnect();
}
