#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// Keeps the program's windows painting where the system sends no display refresh
// signal.
//
// The framework gathers what a window needs repainted and hands it to the system
// on each vertical blank of the window's display. On Windows those come from the
// graphics output of the display; where there is none (no graphics adapter, as
// under Wine in a virtual X server, or in some remote and virtual machines) a
// window would show its first frame and nothing after it: no highlighted menu
// item, no typed digit, no dialog. This watches the vertical blanks of every
// window of the program and paints the pending repaints of a window that has had
// none for a while itself, about sixty times a second. Where the blanks arrive it
// does nothing but watch.
class RepaintFallback : private juce::Timer
{
public:
    // Milliseconds since some fixed time.
    using Clock = std::function<juce::uint32()>;

    // Without a blank for this long, a window is painted by the fallback.
    static constexpr juce::uint32 SILENCE_MS = 100;

    explicit RepaintFallback(Clock clock = &juce::Time::getMillisecondCounter);
    ~RepaintFallback() override;

    // One round, as the timer runs it: starts watching windows that are new,
    // forgets closed ones, and paints the pending repaints of every window without
    // a blank for SILENCE_MS. How many windows it painted.
    int tick();

private:
    struct Watch;

    void timerCallback() override;

    Clock clock;
    std::vector<std::unique_ptr<Watch>> watches;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RepaintFallback)
};
