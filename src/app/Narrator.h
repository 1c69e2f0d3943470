#pragma once

#include "chrome/Announcer.h"
#include "session/EditorSession.h"
#include "views/EditorComponent.h"

#include <juce_events/juce_events.h>

// Tells a screen reader about the picture: the control selected, with its
// settings in words and its marks, and the selected control again once an edit
// of it rests for half a second (so that typing "21" is told once, not twice).
// Names every control of the picture after the session's model.
class Narrator : private SessionListener, private juce::Timer
{
public:
    static constexpr int EDIT_REST_MS = 500;

    Narrator(EditorSession& session, EditorComponent& picture, Announcer& announcer);
    ~Narrator() override;

    // The picture selected control: it is told at once.
    void selected(const Control& control);
    // What is told of a control: "Knob 6, channel 3, CC 21, range 10 to 90,
    // inverted, not yet on the controller".
    juce::String words(const Control& control) const;

    // Tells a rested edit now (tests need not wait for the timer).
    void flush();
    // How long an edit rests before it is told (EDIT_REST_MS unless changed).
    void set_rest_ms(int ms) { rest_ms = ms; }

private:
    void on_setting_changed(SettingId id) override;
    void timerCallback() override { flush(); }

    EditorSession& session;
    EditorComponent& picture;
    Announcer& announcer;
    bool edit_pending = false;
    int rest_ms = EDIT_REST_MS;

    JUCE_DECLARE_NON_COPYABLE(Narrator)
};
