#pragma once

#include "app/ConnectionPrompt.h"
#include "chrome/AboutComponent.h"
#include "chrome/DialogComponent.h"
#include "session/EditorSession.h"

#include <memory>

// The about box over the whole window: the program's version and the firmware
// text of the controller last connected, or of the built-in emulator. A click
// anywhere on it closes it.
class AboutDialog : private AboutComponentListener
{
public:
    AboutDialog(EditorSession& session, const ConnectionPrompt& connection);

    // Shows it, above everything else, with the firmware text of now.
    void show();
    void close() { dialog->setVisible(false); }

    AboutComponent* box() { return about_box.get(); }
    DialogComponent* component() { return dialog.get(); }

private:
    void on_about_closed() override { close(); }

    EditorSession& session;
    const ConnectionPrompt& connection;
    std::unique_ptr<AboutComponent> about_box;
    std::unique_ptr<DialogComponent> dialog;

    JUCE_DECLARE_NON_COPYABLE(AboutDialog)
};
