#include "app/StatusCaption.h"

namespace
{
constexpr int TICK_MS = 100;
// The ticks a caption lasts, and those of them it fades over at the end.
constexpr int SUCCESS_TICKS = 28;
constexpr int FAILURE_TICKS = 80;
constexpr int FADE_TICKS = 8;
} // namespace

StatusCaption::StatusCaption(EditorComponent& picture_view, Announcer& speaker)
    : picture(picture_view), announcer(speaker)
{
}

StatusCaption::~StatusCaption()
{
    stopTimer();
}

void StatusCaption::show(const juce::String& text)
{
    start(text, false);
}

void StatusCaption::show_failure(const juce::String& text)
{
    start(text, true);
}

void StatusCaption::show(const CaptionText& caption)
{
    start(caption.text, caption.failure);
}

void StatusCaption::start(const juce::String& text, bool failure)
{
    shown = text;
    failed = failure;
    ticks = 0;
    picture.set_caption(text, 1.0f, 1.0f, failure);
    startTimer(TICK_MS);
    announcer.say(text);
}

void StatusCaption::show_progress(const juce::String& text, float fraction)
{
    stopTimer();
    shown = text;
    failed = false;
    picture.set_caption(text, 1.0f, fraction);
    announcer.say_progress(text, juce::Time::getMillisecondCounterHiRes(), fraction >= 1.0f);
}

void StatusCaption::clear()
{
    // A caption taken away stays away: its fade would bring it back.
    stopTimer();
    picture.set_caption({}, 0.0f);
}

void StatusCaption::clear_progress()
{
    if (!isTimerRunning())
        clear();
}

int StatusCaption::shown_ms() const
{
    return ticks * TICK_MS;
}

void StatusCaption::applicationCommandInvoked(const juce::ApplicationCommandTarget::InvocationInfo&)
{
    if (failed && isTimerRunning())
        clear();
}

void StatusCaption::tick()
{
    const int gone = failed ? FAILURE_TICKS : SUCCESS_TICKS;
    const int fade_starts = gone - FADE_TICKS;
    const int n = ++ticks;
    if (n >= gone)
        clear();
    else if (n > fade_starts)
        picture.set_caption(shown, (float)(n - fade_starts) / -(float)(FADE_TICKS - 1) + 1.0f, 1.0f, failed);
}
