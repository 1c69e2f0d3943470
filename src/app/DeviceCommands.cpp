#include "app/DeviceCommands.h"

#include "session/DiffTexts.h"
#include "session/SyncTexts.h"

DeviceCommands::DeviceCommands(EditorSession& editor_session, StatusCaption& status,
                               const ConnectionPrompt& prompt, const FileCommands& file_commands)
    : session(editor_session)
    , caption(status)
    , connection(prompt)
    , files(file_commands)
    , send_box(std::make_unique<ConfirmComponent>("Send", "Cancel"))
    , send_frame(std::make_unique<HeadedContainer>("SEND TO ZELTA", send_box.get(), false, true))
    , send_dialog(std::make_unique<DialogComponent>(send_frame.get()))
{
    send_box->on_answer = [this](bool send)
    {
        send_dialog->setVisible(false);
        if (send)
            send_now();
        else
            caption.show("Nothing was sent to your ZELTA");
    };
    session.add_listener(this);
}

DeviceCommands::~DeviceCommands()
{
    session.remove_listener(this);
}

void DeviceCommands::save_all()
{
    if (session.link().state() != CONNECTED || session.memory_commit().running())
        return;
    caption.show_progress("Saving to your ZELTA...", 0.0f);
    session.commit();
}

void DeviceCommands::load_all()
{
    session.reload();
}

void DeviceCommands::set_factory()
{
    session.factory_reset();
}

void DeviceCommands::send_all()
{
    session.compare();
}

void DeviceCommands::send_now()
{
    session.send_all();
}

void DeviceCommands::compared(const SyncResult& result)
{
    const auto differences = session.differences(result);
    if (!differences.has_value())
        return;
    const auto& diff = *differences;
    if (diff.empty())
    {
        caption.show("Your ZELTA already holds every setting; nothing was sent");
        return;
    }
    caption.clear();
    send_box->ask(DiffTexts::summary(diff), DiffTexts::lines(diff, "in the editor", "on your ZELTA"));
    send_dialog->setVisible(true);
    send_dialog->toFront(false);
    send_box->focus_first();
}

void DeviceCommands::on_sync_progress()
{
    const auto pass = session.synchroniser().pass();
    if (pass == SyncPass::NONE)
    {
        // A pass cut short by the link going down leaves no bar behind.
        caption.clear_progress();
        return;
    }
    const int done = session.synchroniser().done();
    caption.show_progress(SyncTexts::progress(pass, done), (float)done / (float)SettingId::COUNT);
}

void DeviceCommands::on_sync_done(const SyncResult& result)
{
    if (result.pass == SyncPass::COMPARE)
    {
        if (result.cut_short)
            caption.show_failure("Send to ZELTA stopped before anything was sent");
        else
            compared(result);
        return;
    }
    const auto text = SyncTexts::done(result, connection.connected_caption(), files.name());
    if (text.text.isNotEmpty())
        caption.show(text);
    else
        caption.clear();
}

void DeviceCommands::on_sync_differs(SettingId id)
{
    caption.show(SyncTexts::differs(id, session.configuration()));
}

void DeviceCommands::on_committed(const CommitResult& result)
{
    // Another command's caption stands.
    if (result.outcome != CommitResult::Outcome::INTERRUPTED)
        caption.show(SyncTexts::committed(result));
}
