#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Polls a condition until it holds; false when it still fails once the timeout
// has passed. For waiting on another process (a program driven from outside, or
// the screen), which needs no message loop here.
inline bool eventually(const std::function<bool()>& condition, int timeout_ms)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32)timeout_ms;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::Thread::sleep(20);
    }
    return true;
}
