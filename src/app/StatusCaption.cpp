#include "app/StatusCaption.h"

namespace
{
constexpr int TICK_MS = 100;
// Ticks at full opacity, and the tick after which the caption is gone.
constexpr int FADE_STARTS = 20;
constexpr int GONE = 28;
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
    shown = text;
    ticks = 0;
    picture.set_caption(text, 1.0f);
    startTimer(TICK_MS);
    announcer.say(text);
}

void StatusCaption::show_progress(const juce::String& text, float fraction)
{
    stopTimer();
    shown = text;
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

void StatusCaption::tick()
{
    const int n = ++ticks;
    if (n >= GONE)
    {
        clear();
        stopTimer();
    }
    else if (n > FADE_STARTS)
    {
        picture.set_caption(shown, (float)(n - FADE_STARTS) / -(float)(GONE - FADE_STARTS - 1) + 1.0f);
    }
}
