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
    : core(std::move(ports)), progress(std::move(progress_callback))
{
    core.add_listener(this);
}

CliSession::~CliSession()
{
    close();
    core.remove_listener(this);
}

bool CliSession::open(int input_index, int output_index)
{
    // The connect pass may end while the handshake is still awaited.
    result.reset();
    return core.open(input_index, output_index);
}

bool CliSession::await_handshake(int patience_ms)
{
    if (run_until([this] { return link().state() == CONNECTED; }, patience_ms))
        return true;
    close();
    return false;
}

std::optional<SyncResult> CliSession::finish()
{
    const bool ended =
        run_until([this] { return link().state() != CONNECTED || synchroniser().pass() == SyncPass::NONE; },
                  PASS_CEILING_MS);
    if (!ended || link().state() != CONNECTED)
        return std::nullopt;
    if (result && !result->failed.empty())
    {
        // Settings that went unanswered may mean the controller is gone: it
        // answers the ping, or the keep-alive ends the link.
        const int before = core.words_heard();
        link().ping();
        run_until([this, before] { return core.words_heard() != before || link().state() != CONNECTED; },
                  PASS_CEILING_MS);
        if (link().state() != CONNECTED)
            return std::nullopt;
    }
    return result;
}

bool CliSession::replace_model(const juce::String& text)
{
    return core.replace_model(text, "open");
}

std::optional<SyncResult> CliSession::send_all()
{
    result.reset();
    core.send_all();
    return finish();
}

CommitResult CliSession::commit()
{
    committed.reset();
    core.commit();
    // Far beyond what its passes take: given up as if the link had gone.
    if (!run_until([this] { return committed.has_value(); }, PASS_CEILING_MS))
        core.memory_commit().on_disconnected();
    return *committed;
}

void CliSession::close()
{
    core.close();
}

void CliSession::on_sync_progress()
{
    if (progress && synchroniser().pass() != SyncPass::NONE)
        progress(synchroniser().pass(), synchroniser().done());
}

void CliSession::on_sync_done(const SyncResult& done)
{
    result = done;
    if (!progress)
        return;
    // Every setting has been dealt with by now, whether or not its progress was
    // reported before the end.
    progress(done.pass, SettingId::COUNT);
    progress(SyncPass::NONE, SettingId::COUNT);
}
