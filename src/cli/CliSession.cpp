#include "cli/CliSession.h"

namespace
{
// The loop runs in short slices so that a finished wait returns at once.
constexpr int SLICE_MS = 10;
// Far beyond the longest pass the synchroniser's own timeouts allow.
constexpr int PASS_CEILING_MS = 10 * 60 * 1000;

bool run_until(const std::function<bool()>& done, int timeout_ms)
{
    const double deadline = juce::Time::getMillisecondCounterHiRes() + timeout_ms;
    while (!done())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(SLICE_MS);
    }
    return true;
}
} // namespace

CliSession::CliSession(std::shared_ptr<MIDIPorts> ports, Progress progress_callback)
    : progress(std::move(progress_callback))
    , midi(std::make_unique<MIDI>(this, std::move(ports)))
    , model(std::make_unique<Model>(this))
    , sync(std::make_unique<Synchroniser>(*midi, *model, *this))
    , keep_alive(std::make_unique<KeepAlive>(*midi, [this] { sync->sent_unanswered(); }))
    , memory(std::make_unique<MemoryCommit>(*midi, *sync,
                                            [this](const CommitResult& outcome) { committed = outcome; }))
{
}

CliSession::~CliSession()
{
    close();
}

bool CliSession::open(int input_index, int output_index)
{
    if (!midi->connect(input_index, output_index))
        return false;
    // The connect pass may end while the handshake is still awaited.
    result.reset();
    sync->on_connecting();
    midi->query_all();
    return true;
}

bool CliSession::await_handshake(int patience_ms)
{
    if (run_until([this] { return midi->state() == CONNECTED; }, patience_ms))
        return true;
    close();
    return false;
}

std::optional<SyncResult> CliSession::finish()
{
    const bool ended = run_until(
        [this] { return midi->state() != CONNECTED || sync->pass() == SyncPass::NONE; }, PASS_CEILING_MS);
    if (!ended || midi->state() != CONNECTED)
        return std::nullopt;
    if (result && !result->failed.empty())
    {
        // Settings that went unanswered may mean the controller is gone: it
        // answers the ping, or the keep-alive ends the link.
        const int before = words_heard;
        midi->ping();
        run_until([this, before] { return words_heard != before || midi->state() != CONNECTED; },
                  PASS_CEILING_MS);
        if (midi->state() != CONNECTED)
            return std::nullopt;
    }
    return result;
}

bool CliSession::replace_model(const juce::String& text)
{
    if (!model->read(text))
        return false;
    sync->on_model_replaced();
    return true;
}

std::optional<SyncResult> CliSession::send_all()
{
    result.reset();
    sync->send_all();
    return finish();
}

CommitResult CliSession::commit()
{
    committed.reset();
    memory->start();
    // Far beyond what its passes take: given up as if the link had gone.
    if (!run_until([this] { return committed.has_value(); }, PASS_CEILING_MS))
        memory->on_disconnected();
    return *committed;
}

void CliSession::close()
{
    keep_alive->stop();
    if (midi->state() != DISCONNECTED)
        midi->disconnect();
}

void CliSession::on_state(MIDIState state)
{
    if (state == CONNECTED)
    {
        keep_alive->start();
        sync->on_connected();
    }
    else if (state == DISCONNECTED)
    {
        keep_alive->stop();
        sync->on_disconnected();
        memory->on_disconnected();
    }
}

// A settings reply counts as a ping reply does: a controller that answers is not
// silent, and one that loses messages sent close together may lose pings while
// settings go back and forth.
void CliSession::on_set_analog(int index, const MIDIAnalog& settings)
{
    heard_from_controller();
    sync->on_reply(index, settings);
}

void CliSession::on_set_digital(int index, const MIDIDigital& settings)
{
    heard_from_controller();
    sync->on_reply(index, settings);
}

void CliSession::on_set_led(int index, const MIDILED& settings)
{
    heard_from_controller();
    sync->on_reply(index, settings);
}

void CliSession::on_ping()
{
    heard_from_controller();
}

void CliSession::heard_from_controller()
{
    keep_alive->heard();
    ++words_heard;
}

void CliSession::on_analog_change(int index)
{
    changed({SettingKind::ANALOG, index});
}

void CliSession::on_digital_change(int index)
{
    changed({SettingKind::DIGITAL, index});
}

void CliSession::on_led_change(int index)
{
    changed({SettingKind::LED, index});
}

void CliSession::changed(SettingId id)
{
    sync->on_model_change(id);
}

void CliSession::on_sync_progress()
{
    if (progress && sync->pass() != SyncPass::NONE)
        progress(sync->pass(), sync->done());
}

void CliSession::on_sync_done(const SyncResult& done)
{
    // A commit's passes are the commit's.
    if (!memory->take(done))
        result = done;
    if (!progress)
        return;
    // Every setting has been dealt with by now, whether or not its progress was
    // reported before the end.
    progress(done.pass, SettingId::COUNT);
    progress(SyncPass::NONE, SettingId::COUNT);
}
