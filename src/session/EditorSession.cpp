#include "session/EditorSession.h"

#include "session/EditTexts.h"

#include <utility>

EditorSession::EditorSession(std::shared_ptr<MIDIPorts> ports, Clock& session_clock)
    : time(session_clock)
    , midi(std::make_unique<MIDI>(this, std::move(ports)))
    , model(std::make_unique<Model>(this))
    , sync(std::make_unique<Synchroniser>(*midi, *model, static_cast<SyncListener&>(*this), time))
    , edits(std::make_unique<EditHistory>(*model, &EditTexts::step))
    , watchdog(std::make_unique<KeepAlive>(*midi, time, [this] { sync->sent_unanswered(); }))
    , memory(std::make_unique<MemoryCommit>(*midi, *sync, time,
                                            [this](const CommitResult& result)
                                            {
                                                if (result.outcome == CommitResult::Outcome::STORED)
                                                    work->controller_matches_memory();
                                                listeners.call([&](SessionListener& l)
                                                               { l.on_committed(result); });
                                            }))
    , work(std::make_unique<UnsavedWork>(*model))
{
}

EditorSession::~EditorSession()
{
    // Stopped before the members are destroyed, because its callback uses sync.
    watchdog->stop();
}

bool EditorSession::open(int input_index, int output_index)
{
    if (!midi->connect(input_index, output_index))
        return false;
    // The first connection's settings replace the model's; what they replace of
    // the user's is one step to undo. Steps end only when settings arrive.
    if (sync->first_connection())
        edits->begin_takeover("connect");
    // A controller found holds what its memory gave it when it started.
    work->controller_matches_memory();
    sync->on_connecting();
    midi->query_all();
    return true;
}

void EditorSession::close()
{
    watchdog->stop();
    if (midi->state() != DISCONNECTED)
        midi->disconnect();
}

void EditorSession::use_ports(std::shared_ptr<MIDIPorts> ports)
{
    watchdog->stop();
    midi->use_ports(std::move(ports));
}

Operations::Running EditorSession::operation() const
{
    return Operations::running(sync->pass(), memory->running());
}

Operations::Verdict EditorSession::begin(Operations::Begun begun)
{
    const auto running = operation();
    const auto verdict = Operations::decide(running, begun);
    if (verdict == Operations::Verdict::ENDS_IT)
    {
        memory->interrupt();
        // The controller's values read so far are the step of the command that
        // asked for them; the rest are no part of it.
        if (running == Operations::Running::TAKE_CONTROLLERS)
            edits->end_taken();
    }
    return verdict;
}

bool EditorSession::replace_model(const juce::String& text, const juce::String& step_name)
{
    if (!model->read(text))
        return false;
    // Whatever ran for the model before ends here: nothing of the new one goes
    // to the controller, nor into its memory, in the old one's name. A pass of
    // the commit's own that ends with it is told in the commit's report, which
    // says that the save did not finish.
    compare_after_connect = false;
    if (Operations::decide(operation(), Operations::Begun::OPEN_FILE) == Operations::Verdict::ENDS_IT)
    {
        quiet_pass_end = memory->owns_pass();
        memory->stop();
    }
    edits->replaced(step_name);
    sync->on_model_replaced();
    quiet_pass_end = false;
    return true;
}

void EditorSession::compare()
{
    if (midi->state() != CONNECTED)
        return;
    // The connection's own read comes first: the comparison follows its end.
    if (begin(Operations::Begun::SEND_TO_ZELTA) == Operations::Verdict::WAITS)
    {
        compare_after_connect = true;
        return;
    }
    midi->query_all();
    sync->read_all(SyncPass::COMPARE);
}

std::optional<SettingsDiff> EditorSession::differences(const SyncResult& compared) const
{
    // The copy is made through the model's own text form, then handed to the synchroniser to
    // receive the controller's values. Settings the pass could not read are named by
    // compared.failed.
    Model controller(nullptr);
    if (!controller.read(model->write()))
        return std::nullopt;
    sync->controller_settings(controller);
    return SettingsDiff(*model, controller, compared.failed);
}

void EditorSession::send_all()
{
    work->sent_to_controller();
    sync->send_all();
}

void EditorSession::commit()
{
    // It waits for the operation under way by itself.
    if (begin(Operations::Begun::SAVE_TO_DEVICE) != Operations::Verdict::IGNORED)
        memory->start();
}

void EditorSession::reload()
{
    take_controllers([this] { midi->load_all(); }, SyncPass::LOAD, "Load from ZELTA");
}

void EditorSession::factory_reset()
{
    take_controllers([this] { midi->set_factory(); }, SyncPass::RESET, "Restore to Factory");
}

void EditorSession::take_controllers(const std::function<void()>& command, SyncPass pass,
                                     const juce::String& step_name)
{
    if (midi->state() != CONNECTED)
        return;
    begin(Operations::Begun::TAKE_CONTROLLERS);
    // The step is there from the command on: an undo during the read ends it
    // and gives the controller back what the editor held; a redo of the step so
    // cut short gives the command again.
    edits->begin_taken(
        step_name, [this] { take_back_read(); },
        [this, command, pass]
        {
            if (midi->state() != CONNECTED)
                return false;
            begin(Operations::Begun::TAKE_CONTROLLERS);
            send_command(command, pass);
            return true;
        });
    send_command(command, pass);
}

void EditorSession::send_command(const std::function<void()>& command, SyncPass pass)
{
    // A reload gives the controller its memory's settings; its factory settings
    // are in no memory.
    if (pass == SyncPass::LOAD)
        work->controller_matches_memory();
    else
        work->sent_to_controller();
    command();
    sync->controller_changed();
    midi->query_all();
    sync->read_all(pass);
}

void EditorSession::take_back_read()
{
    // The read ends in the undo's name, which tells the user what it did.
    {
        const juce::ScopedValueSetter<bool> quiet(quiet_pass_end, true);
        sync->take_back_read();
    }
    listeners.call([](SessionListener& l) { l.on_sync_progress(); });
}

void EditorSession::on_state(MIDIState state)
{
    if (state == CONNECTED)
    {
        watchdog->start();
        listeners.call([state](SessionListener& l) { l.on_link_state(state); });
        sync->on_connected();
        return;
    }
    if (state == DISCONNECTED)
    {
        compare_after_connect = false;
        watchdog->stop();
        edits->end_takeover();
        edits->end_taken();
        sync->on_disconnected();
        memory->on_disconnected();
    }
    listeners.call([state](SessionListener& l) { l.on_link_state(state); });
}

// A settings reply counts as a ping reply does: a controller that answers is not
// silent, and one that loses messages sent close together may lose pings while
// settings go back and forth.
void EditorSession::on_set_analog(int index, const MIDIAnalog& settings)
{
    heard_from_controller();
    sync->on_reply(index, settings);
}

void EditorSession::on_set_digital(int index, const MIDIDigital& settings)
{
    heard_from_controller();
    sync->on_reply(index, settings);
}

void EditorSession::on_set_led(int index, const MIDILED& settings)
{
    heard_from_controller();
    sync->on_reply(index, settings);
}

void EditorSession::on_cc(int channel, int number, int value)
{
    // Control changes and notes are passed on without heard_from_controller(), so playing the
    // controller does not feed the keep-alive.
    listeners.call([=](SessionListener& l) { l.on_cc(channel, number, value); });
}

void EditorSession::on_note_on(int channel, int number, int value)
{
    listeners.call([=](SessionListener& l) { l.on_note_on(channel, number, value); });
}

void EditorSession::on_note_off(int channel, int number, int value)
{
    listeners.call([=](SessionListener& l) { l.on_note_off(channel, number, value); });
}

void EditorSession::on_ping()
{
    heard_from_controller();
}

void EditorSession::heard_from_controller()
{
    watchdog->heard();
    // Never reset, not even by a new connection: to count the words of one stretch, compare two
    // readings.
    ++heard;
}

void EditorSession::on_analog_change(int index)
{
    changed({SettingKind::ANALOG, index});
}

void EditorSession::on_digital_change(int index)
{
    changed({SettingKind::DIGITAL, index});
}

void EditorSession::on_led_change(int index)
{
    changed({SettingKind::LED, index});
}

void EditorSession::on_name_change(SettingKind kind, int index)
{
    const SettingId id{kind, index};
    edits->on_change(id, true);
    work->on_change(id, true, false);
    listeners.call([id](SessionListener& l) { l.on_setting_changed(id); });
}

void EditorSession::changed(SettingId id)
{
    // Asked before the synchroniser hears of the change, which ends the reply.
    const bool users = !sync->applying_reply();
    const bool replaces_users = sync->replacing_users();
    const bool asked_for = !users && (sync->pass() == SyncPass::LOAD || sync->pass() == SyncPass::RESET);
    sync->on_model_change(id);
    edits->on_change(id, users, replaces_users, asked_for);
    work->on_change(id, users, replaces_users);
    // The user's change went out to the controller with it.
    if (users && midi->state() == CONNECTED)
        work->sent_to_controller();
    listeners.call([id](SessionListener& l) { l.on_setting_changed(id); });
}

void EditorSession::on_sync_progress()
{
    listeners.call([](SessionListener& l) { l.on_sync_progress(); });
}

void EditorSession::on_sync_done(const SyncResult& result)
{
    // The passes of a commit end in the commit's own report; a check of the
    // memory belongs to a commit, which has already said how it ended.
    if (memory->take(result) || result.pass == SyncPass::CHECK || quiet_pass_end)
        return;
    if (result.pass == SyncPass::CONNECT)
        edits->end_takeover();
    if (result.pass == SyncPass::LOAD || result.pass == SyncPass::RESET)
    {
        // What the controller's values replaced is the step an undo takes back.
        auto told = result;
        told.replaced = edits->end_taken();
        listeners.call([&told](SessionListener& l) { l.on_sync_done(told); });
        return;
    }
    listeners.call([&result](SessionListener& l) { l.on_sync_done(result); });
    if (result.pass == SyncPass::CONNECT && std::exchange(compare_after_connect, false))
        compare();
}

void EditorSession::on_sync_state()
{
    listeners.call([](SessionListener& l) { l.on_sync_state(); });
}

void EditorSession::on_sync_differs(SettingId id)
{
    listeners.call([id](SessionListener& l) { l.on_sync_differs(id); });
}
