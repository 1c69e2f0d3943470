#pragma once

#include "app/ConnectionPrompt.h"
#include "app/FileCommands.h"
#include "app/StatusCaption.h"
#include "chrome/ConfirmComponent.h"
#include "chrome/DialogComponent.h"
#include "chrome/HeadedContainer.h"
#include "session/EditorSession.h"
#include "session/SessionListener.h"

#include <memory>

// The Device menu's commands on the controller, and what its passes report in
// the caption: saving to its memory, reloading from it, its factory settings,
// and "Send to ZELTA" with the question it asks before anything is written.
class DeviceCommands : private SessionListener
{
public:
    // The caption of a pass's end names the connection and the file it is about.
    DeviceCommands(EditorSession& session, StatusCaption& caption, const ConnectionPrompt& connection,
                   const FileCommands& files);
    ~DeviceCommands() override;

    // Stores the editor's settings in the controller's memory and proves it by
    // reading the memory back, showing the progress and then whether the memory
    // holds them.
    void save_all();
    // Tells the controller to reload its settings from its memory, and reads them;
    // the caption says at the end whether every one was read.
    void load_all();
    // Tells the controller to return to its factory settings, and reads them.
    void set_factory();
    // Reads what the controller holds first, without changing the model; when
    // anything differs, the question lists it before anything is written. Nothing
    // differs: says so and sends nothing.
    void send_all();
    // Sends every setting of the model, each confirmed by read-back, showing the
    // progress and then what failed.
    void send_now();
    // The link is down: nothing can be sent any more, and the question goes.
    void on_link_down() { send_dialog->setVisible(false); }

    ConfirmComponent* question() { return send_box.get(); }
    DialogComponent* dialog() { return send_dialog.get(); }

private:
    void on_sync_progress() override;
    void on_sync_done(const SyncResult& result) override;
    void on_sync_differs(SettingId id) override;
    void on_committed(const CommitResult& result) override;
    // The compare pass before sending ended.
    void compared(const SyncResult& result);

    EditorSession& session;
    StatusCaption& caption;
    const ConnectionPrompt& connection;
    const FileCommands& files;
    std::unique_ptr<ConfirmComponent> send_box;
    std::unique_ptr<HeadedContainer> send_frame;
    std::unique_ptr<DialogComponent> send_dialog;

    JUCE_DECLARE_NON_COPYABLE(DeviceCommands)
};
