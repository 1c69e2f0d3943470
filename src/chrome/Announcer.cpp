#include "chrome/Announcer.h"

void Announcer::say(const juce::String& text)
{
    if (text.isEmpty())
        return;
    juce::AccessibilityHandler::postAnnouncement(text,
                                                 juce::AccessibilityHandler::AnnouncementPriority::medium);
    if (on_said)
        on_said(text);
}

void Announcer::say_progress(const juce::String& text, double now_ms, bool done)
{
    if (!done && now_ms - progress_said_at < PROGRESS_GAP_MS)
        return;
    progress_said_at = done ? -1.0e12 : now_ms;
    say(text);
}
