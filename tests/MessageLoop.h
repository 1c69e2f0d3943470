#pragma once

// Running the framework's message loop from a test, with or without a window.
#include <juce_events/juce_events.h>

#include <functional>

namespace ui_test
{
// Runs the message loop for a while, so that posted reports (text fields report
// changes, Return and focus loss asynchronously) and timers are delivered.
inline void pump(int milliseconds = 30)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

// Runs the message loop until done() holds or the deadline passes.
inline bool pump_until(const std::function<bool()>& done, int timeout_ms = 5000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32)timeout_ms;
    while (!done())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        pump(10);
    }
    return true;
}
} // namespace ui_test
