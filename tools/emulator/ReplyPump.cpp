/*
 * Polls for due replies while any wait.
 */
#include "ReplyPump.h"

void ReplyPump::kick()
{
    // A restart would postpone the pending tick.
    if (emulator.has_delayed() && !isTimerRunning())
        startTimer(1);
}

void ReplyPump::timerCallback()
{
    emulator.release_due(juce::Time::getMillisecondCounterHiRes());
    if (!emulator.has_delayed())
        stopTimer();
}
