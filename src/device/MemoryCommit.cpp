#include "device/MemoryCommit.h"

#include <algorithm>
#include <cmath>

namespace
{
// A message the controller does not answer cannot tell that it came too soon
// after the one before: it waits at least this many times the pause learnt.
constexpr double UNANSWERED_PAUSES = 2.0;

} // namespace

MemoryCommit::MemoryCommit(MIDI& midi_link, Synchroniser& synchroniser, Clock& time, Done on_done)
    : link(midi_link)
    , sync(synchroniser)
    , done(std::move(on_done))
    , clock(time)
    , timer(time.timer([this] { on_tick(); }))
{
}

MemoryCommit::~MemoryCommit()
{
    timer->stop();
}

void MemoryCommit::start()
{
    if (running())
        return;
    tries = 0;
    if (link.state() != CONNECTED)
    {
        finish(CommitResult::Outcome::LINK_LOST);
        return;
    }
    begin_try();
}

void MemoryCommit::begin_try()
{
    ++tries;
    unread.clear();
    stage = Stage::SEND;
    own_pass = false;
    // Never from inside a report of the synchroniser's: from the message loop.
    timer->start(1);
}

bool MemoryCommit::take(const SyncResult& result)
{
    if (!running())
        return false;
    if (!own_pass)
    {
        // Someone else's pass ended; the commit's waits no longer.
        timer->start(1);
        return false;
    }
    own_pass = false;
    const auto expected = stage == Stage::SEND ? SyncPass::SEND : SyncPass::CHECK;
    if (result.pass != expected || result.cut_short)
    {
        // Another command replaced or cut short the commit's own pass.
        finish(CommitResult::Outcome::INTERRUPTED);
        return false;
    }
    if (stage == Stage::SEND)
    {
        // Settings the controller did not take are found again when the memory
        // is read back.
        stage = Stage::COMMIT;
        timer->start(1);
        return true;
    }
    // Those that did not answer are named apart: whatever they are marked, the
    // memory was not read for them.
    unread = result.failed;
    if (sync.states().count(SettingSync::CONFIRMED) == SettingId::COUNT)
        finish(CommitResult::Outcome::STORED);
    else if (tries < TRIES)
    {
        // Perhaps a message came too soon: the next try leaves more room.
        sync.widen_pause();
        begin_try();
    }
    else
        finish(CommitResult::Outcome::NOT_STORED);
    return true;
}

void MemoryCommit::on_disconnected()
{
    if (running())
        finish(CommitResult::Outcome::LINK_LOST);
}

void MemoryCommit::stop()
{
    if (running())
        finish(CommitResult::Outcome::STOPPED);
}

void MemoryCommit::advance()
{
    if (!running() || own_pass)
        return;
    if (link.state() != CONNECTED)
    {
        finish(CommitResult::Outcome::LINK_LOST);
        return;
    }
    // Another pass is under way (a connect pass, one the user began): its end
    // is taken first.
    if (sync.pass() != SyncPass::NONE)
        return;
    if (stage == Stage::SEND)
    {
        std::vector<SettingId> ids;
        for (int slot = 0; slot < SettingId::COUNT; ++slot)
            if (sync.state(SettingId::from_slot(slot)) != SettingSync::CONFIRMED)
                ids.push_back(SettingId::from_slot(slot));
        if (!ids.empty())
        {
            own_pass = true;
            sync.send_settings(ids);
            return;
        }
        stage = Stage::COMMIT;
    }
    if (stage == Stage::COMMIT)
    {
        if (!paced())
            return;
        link.save_all();
        sync.sent_unanswered();
        stage = Stage::RELOAD;
    }
    if (stage == Stage::RELOAD)
    {
        if (!paced())
            return;
        link.load_all();
        sync.sent_unanswered();
        sync.controller_changed();
        stage = Stage::CHECK;
        own_pass = true;
        link.query_all();
        sync.read_all(SyncPass::CHECK);
    }
}

bool MemoryCommit::paced()
{
    // The pause shrinks while replies come, and a busy machine spaces messages
    // wider than the pause: the widest it has grown is what the controller has
    // shown it needs.
    const double pause = std::max(UNANSWERED_PAUSES * sync.pause(), sync.widest_pause());
    const double due = sync.last_message_at() + pause;
    const double now = clock.now();
    if (now >= due)
        return true;
    timer->start(std::max(1, (int)std::ceil(due - now)));
    return false;
}

void MemoryCommit::interrupt()
{
    if (running())
        finish(CommitResult::Outcome::INTERRUPTED);
}

void MemoryCommit::finish(CommitResult::Outcome outcome)
{
    timer->stop();
    CommitResult result;
    result.outcome = outcome;
    result.tries = tries;
    if (outcome == CommitResult::Outcome::NOT_STORED)
        for (int slot = 0; slot < SettingId::COUNT; ++slot)
        {
            const auto id = SettingId::from_slot(slot);
            const auto state = sync.state(id);
            if (state == SettingSync::UNKNOWN || std::find(unread.begin(), unread.end(), id) != unread.end())
                result.unread.push_back(id);
            else if (state != SettingSync::CONFIRMED)
                result.not_stored.push_back(id);
        }
    stage = Stage::IDLE;
    own_pass = false;
    if (done)
        done(result);
}

void MemoryCommit::on_tick()
{
    timer->stop();
    advance();
}
