#pragma once

#include "chrome/Announcer.h"
#include "views/EditorComponent.h"

#include <juce_events/juce_events.h>

// The status caption over the panel picture: a text shows for two seconds at full
// opacity, then fades over 0.7 seconds; a new one starts again at full opacity.
// A pass's progress shows with its bar and stays until it is replaced or cleared.
// A screen reader is told each caption as it shows, and a pass's progress at most
// once a second and at its end.
class StatusCaption : private juce::Timer
{
public:
    StatusCaption(EditorComponent& picture, Announcer& announcer);
    ~StatusCaption() override;

    void show(const juce::String& text);
    // Shows a pass's progress (fraction of the bar filled), without fading.
    void show_progress(const juce::String& text, float fraction);
    // Takes the caption away at once.
    void clear();
    // Takes away a progress bar left behind, unless a caption is fading.
    void clear_progress();
    // One 100 ms step of the caption's life.
    void tick();
    bool running() const { return isTimerRunning(); }
    // The text shown last, faded or not.
    const juce::String& text() const { return shown; }

private:
    void timerCallback() override { tick(); }

    EditorComponent& picture;
    Announcer& announcer;
    juce::String shown;
    int ticks = 0;

    JUCE_DECLARE_NON_COPYABLE(StatusCaption)
};
