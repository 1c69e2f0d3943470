#pragma once

#include "app/StatusCaption.h"
#include "device/PortMemory.h"
#include "model/Mode.h"
#include "session/EditorSession.h"
#include "views/EditorComponent.h"
#include "views/PanelComponent.h"

#include <functional>

// What the controller sends, as it comes: the monitor shows the messages that
// match a control's settings under the control's name and lights its lamp for
// every one, the picture shows where an analog control stands and which buttons
// are lit, and with Follow Hardware the control moved is selected on the picture,
// unless the user is typing into a field or a dialog is up.
class LivePicture : public SessionListener
{
public:
    // dialog_showing says whether a dialog covers the window. Hears the
    // session's channel messages for as long as it lives.
    LivePicture(EditorSession& session, EditorComponent& picture, PanelComponent& panel,
                StatusCaption& caption, std::function<bool()> dialog_showing);
    ~LivePicture() override;

    // Channel messages from the controller; channels count from 1. Analog
    // controls are tried first, then a button's on value.
    void on_cc(int channel, int number, int value) override;
    void on_note_on(int channel, int number, int value) override;
    void on_note_off(int channel, int number, int value) override;
    // The link is down: nothing stands or is lit on the picture any more.
    void clear();

    // From now on Follow Hardware is remembered in memory, and starts as it
    // remembers.
    void remember_in(PortMemory& memory);
    // Turns Follow Hardware on or off, and says so in the caption.
    void set_follow_hardware(bool follow);
    bool follows_hardware() const { return follow; }

private:
    void route(int channel, Mode mode, int number, int value, bool note_off);

    EditorSession& session;
    EditorComponent& picture;
    PanelComponent& panel;
    StatusCaption& caption;
    std::function<bool()> dialog_showing;
    PortMemory* memory = nullptr;
    bool follow = false;

    JUCE_DECLARE_NON_COPYABLE(LivePicture)
};
