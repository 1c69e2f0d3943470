#include "ReplyPump.h"

ReplyPump::ReplyPump(ControllerEmulator& target, Clock& time)
    : emulator(target), clock(time), timer(time.timer([this] { on_tick(); }))
{
}

void ReplyPump::kick()
{
    if (emulator.has_delayed() && !timer->running())
        timer->start(1);
}

void ReplyPump::on_tick()
{
    emulator.release_due(clock.now());
    if (!emulator.has_delayed())
        timer->stop();
}
