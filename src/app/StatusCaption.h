#pragma once

#include "chrome/Announcer.h"
#include "session/CaptionText.h"
#include "views/EditorComponent.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The status caption over the panel picture: a text shows for two seconds at full
// opacity, then fades over 0.7 seconds; a new one starts again at full opacity.
// A failure shows in pink and stays until the next command or for eight seconds,
// its last 0.7 of them fading. A pass's progress shows with its bar and stays
// until it is replaced or cleared. A screen reader is told each caption as it
// shows, and a pass's progress at most once a second and at its end. Listening to
// the command manager, it learns of every command the user gives.
class StatusCaption : private juce::Timer, public juce::ApplicationCommandManagerListener
{
public:
    StatusCaption(EditorComponent& picture, Announcer& announcer);
    ~StatusCaption() override;

    // A success, or what was done.
    void show(const juce::String& text);
    // Something not done, or not finished.
    void show_failure(const juce::String& text);
    // In the form its wording chose.
    void show(const CaptionText& caption);
    // Shows a pass's progress (fraction of the bar filled), without fading.
    void show_progress(const juce::String& text, float fraction);
    // Takes the caption away at once.
    void clear();
    // Takes away a progress bar left behind, unless a caption is fading.
    void clear_progress();
    // One 100 ms step of the caption's life.
    void tick();
    bool running() const { return isTimerRunning(); }
    // The text shown last, faded or not, and whether it told of a failure.
    const juce::String& text() const { return shown; }
    bool failure() const { return failed; }
    // How long the text has shown, as its timer counts: a caption ends by this
    // count, never by the clock.
    int shown_ms() const;

    // A command given ends a failure still showing: the user has moved on.
    void applicationCommandInvoked(const juce::ApplicationCommandTarget::InvocationInfo& info) override;
    void applicationCommandListChanged() override {}

private:
    void timerCallback() override { tick(); }
    void start(const juce::String& text, bool failure);

    EditorComponent& picture;
    Announcer& announcer;
    juce::String shown;
    bool failed = false;
    int ticks = 0;

    JUCE_DECLARE_NON_COPYABLE(StatusCaption)
};
