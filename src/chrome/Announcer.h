#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Says things to a screen reader through the framework's announcements: what the
// picture selected, what an edit changed, the status caption. A pass's progress
// is said at most once a second, and its end always.
class Announcer
{
public:
    static constexpr double PROGRESS_GAP_MS = 1000.0;

    // Says text now.
    void say(const juce::String& text);
    // Says a pass's progress, unless progress was said less than a second before
    // now_ms (a millisecond clock); the last step of a pass (done) is always said.
    void say_progress(const juce::String& text, double now_ms, bool done = false);

    // Told of everything said, after the framework (tests listen here).
    std::function<void(const juce::String&)> on_said;

private:
    double progress_said_at = -1.0e12;
};
