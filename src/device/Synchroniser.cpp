#include "device/Synchroniser.h"

#include "device/ModelMessages.h"
#include "device/SysEx.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// The pause between paced messages: it doubles (from FIRST_GAP_MS up to
// MAX_GAP_MS) each time a reply goes missing and shrinks by a fifth with each
// reply, so a controller that loses messages sent too close together is given
// room, while one that only loses a message now and then is not slowed down.
constexpr double FIRST_GAP_MS = 10.0;
constexpr double MAX_GAP_MS = 200.0;
constexpr double SHRINK = 0.8;

// A reply as the settings message that would set it.
juce::MidiMessage message_of(int index, const MIDIAnalog& s)
{
    return SysEx::analog(index, s);
}

juce::MidiMessage message_of(int index, const MIDIDigital& s)
{
    return SysEx::digital(index, s);
}

juce::MidiMessage message_of(int index, const MIDILED& s)
{
    return SysEx::led(index, s);
}

ModelAnalog& record(Model& model, int index, const MIDIAnalog&)
{
    return *model.analog(index);
}

ModelDigital& record(Model& model, int index, const MIDIDigital&)
{
    return *model.digital(index);
}

ModelLED& record(Model& model, int index, const MIDILED&)
{
    return *model.led(index);
}
} // namespace

Synchroniser::Synchroniser(MIDI& midi_link, Model& settings_model, SyncListener& sync_listener, Clock& time)
    : link(midi_link)
    , model(settings_model)
    , listener(sync_listener)
    , clock(time)
    , timer(time.timer([this] { on_tick(); }))
{
}

Synchroniser::~Synchroniser()
{
    timer->stop();
}

void Synchroniser::on_connecting()
{
    connecting_at = clock.now();
    burst_at = connecting_at;
    ledger.asked_all(connecting_at);
    if (!been_connected && !first_started)
    {
        first_started = true;
        first_versions = ledger.all_versions();
    }
    // The queries go out with the handshake, and their answers may be handed over
    // before the link reports that it is up: the pass begins now. Before the
    // first connection the controller's settings replace whatever the model
    // holds; after a drop, the user's changes since are kept.
    reset_read(SyncPass::CONNECT, !been_connected);
    awaiting_link = true;
}

void Synchroniser::on_connected()
{
    // The handshake's round trip is the first measure of the controller's pace.
    times.clear();
    if (connecting_at >= 0.0)
        times.add(clock.now() - connecting_at);
    connecting_at = -1.0;
    gap = 0.0;
    widest_gap = 0.0;
    last_sent = -1.0e9;
    if (!awaiting_link)
        reset_read(SyncPass::CONNECT, false);
    awaiting_link = false;
    burst = true;
    last_reply = clock.now();
    listener.on_sync_progress();
    step();
}

void Synchroniser::on_disconnected()
{
    const bool was_running = running != SyncPass::NONE;
    stop_work();
    running = SyncPass::NONE;
    // A first connection cut short keeps its record: the next one goes on with it.
    for (int slot = 0; slot < SettingId::COUNT; ++slot)
    {
        const auto id = SettingId::from_slot(slot);
        const auto state = sync.get(id);
        if (state == SettingSync::CHECKING || ((been_connected || first_started) && users[(size_t)slot]))
            set_state(id, SettingSync::UNSENT);
        else if (state == SettingSync::CONFIRMED)
            set_state(id, SettingSync::UNREAD);
    }
    // The next controller may be another one: nothing it has not reported
    // counts. It may be this one too, whose answers to the questions asked
    // before are still on their way: the questions stay, so that those answers
    // are not taken for the answers to the questions asked after.
    image.known.fill(false);
    step();
    if (was_running)
        listener.on_sync_progress();
}

void Synchroniser::read_all(SyncPass pass)
{
    if (link.state() != CONNECTED)
        return;
    // The user asked for the controller's values during the first connection's
    // read: that read's purpose is served, and its record ends.
    if (running == SyncPass::CONNECT && !been_connected &&
        (pass == SyncPass::LOAD || pass == SyncPass::RESET))
    {
        replaced.clear();
        been_connected = true;
    }
    start_read(pass, true);
}

void Synchroniser::take_back_read()
{
    if (running != SyncPass::LOAD && running != SyncPass::RESET)
        return;
    std::vector<SettingId> rest;
    for (int slot = 0; slot < SettingId::COUNT; ++slot)
        if (unread[(size_t)slot])
            rest.push_back(SettingId::from_slot(slot));
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [](const Item& item) { return item.purpose == Purpose::READ; }),
                queue.end());
    if (current && current->purpose == Purpose::READ)
    {
        current.reset();
        asked = false;
    }
    burst = false;
    unread.fill(false);
    finish_pass(true);
    for (const auto id : rest)
    {
        send(id);
        on_edit(id);
    }
    step();
}

void Synchroniser::start_read(SyncPass pass, bool force)
{
    end_send();
    reset_read(pass, force);
    burst = true;
    // The queries went out just before.
    burst_at = clock.now();
    ledger.asked_all(burst_at);
    last_reply = burst_at;
    listener.on_sync_progress();
    step();
}

void Synchroniser::reset_read(SyncPass pass, bool force)
{
    stop_work();
    for (int slot = 0; slot < SettingId::COUNT; ++slot)
    {
        const auto id = SettingId::from_slot(slot);
        if (pass == SyncPass::COMPARE || pass == SyncPass::CHECK)
        {
            // Nothing is taken from the controller: the marks stay until each
            // setting's answer is in.
            unread[(size_t)slot] = true;
        }
        else if ((force &&
                  (pass != SyncPass::CONNECT || ledger.version(id) == first_versions[(size_t)slot])) ||
                 sync.get(id) != SettingSync::UNSENT)
        {
            set_state(id, SettingSync::UNREAD);
            unread[(size_t)slot] = true;
        }
    }
    running = pass;
    forced = force && pass != SyncPass::COMPARE && pass != SyncPass::CHECK;
    sent_done = 0;
    pass_replies = 0;
    pass_started = clock.now();
    send_failures.clear();
    read_failures.clear();
    reported_done = done();
}

void Synchroniser::send_all()
{
    std::vector<SettingId> ids;
    for (int slot = 0; slot < SettingId::COUNT; ++slot)
        ids.push_back(SettingId::from_slot(slot));
    send_settings(ids);
}

void Synchroniser::send_settings(const std::vector<SettingId>& ids)
{
    if (link.state() != CONNECTED)
        return;
    end_send();
    stop_work();
    running = SyncPass::SEND;
    forced = false;
    pass_replies = 0;
    pass_started = clock.now();
    sent_done = SettingId::COUNT - (int)ids.size();
    send_failures.clear();
    for (const auto id : ids)
    {
        queue.push_back({id, Purpose::SEND, 0});
        set_state(id, SettingSync::CHECKING);
    }
    reported_done = done();
    listener.on_sync_progress();
    step();
}

void Synchroniser::stop_work()
{
    timer->stop();
    queue.clear();
    current.reset();
    asked = false;
    unanswered.fill({});
    burst = false;
    awaiting_link = false;
    read_back_due.fill(0.0);
    unread.fill(false);
}

void Synchroniser::end_send()
{
    if (running != SyncPass::SEND)
        return;
    auto unconfirmed = send_failures;
    if (current && current->purpose == Purpose::SEND)
        unconfirmed.push_back(current->id);
    for (const auto& item : queue)
        if (item.purpose == Purpose::SEND)
            unconfirmed.push_back(item.id);
    stop_work();
    for (const auto id : unconfirmed)
        if (sync.get(id) == SettingSync::CHECKING)
            set_state(id, SettingSync::UNSENT);
    std::sort(unconfirmed.begin(), unconfirmed.end(),
              [](SettingId a, SettingId b) { return a.slot() < b.slot(); });
    unconfirmed.erase(std::unique(unconfirmed.begin(), unconfirmed.end()), unconfirmed.end());
    send_failures = unconfirmed;
    report_states();
    finish_pass(true);
}

void Synchroniser::on_model_change(SettingId id)
{
    send(id);
    if (!is_applying)
        on_edit(id);
}

void Synchroniser::on_edit(SettingId id)
{
    if (!id.valid())
        return;
    users[(size_t)id.slot()] = true;
    unread[(size_t)id.slot()] = false;
    ledger.user_changed(id);
    if (link.state() != CONNECTED)
    {
        // Changed while the link is down, before any connection, or while the
        // first connection waits for the controller's answer: the change is not
        // on the controller, and the answers to the questions already out cannot
        // replace it. (The first connection's read takes the controller's values
        // all the same, and tells what it replaced.)
        set_state(id, SettingSync::UNSENT);
        step();
        return;
    }
    // The change has gone out: whatever was under way for this setting would
    // compare against an older value.
    if (current && current->id == id)
    {
        if (current->purpose == Purpose::SEND)
            ++sent_done;
        current.reset();
        asked = false;
    }
    for (const auto& item : queue)
        if (item.id == id && item.purpose == Purpose::SEND)
            ++sent_done;
    remove_items(id);
    set_state(id, SettingSync::CHECKING);
    read_back_due[(size_t)id.slot()] = clock.now() + READ_BACK_MS;
    step();
}

void Synchroniser::on_model_replaced()
{
    end_send();
    // A read that compares the controller's settings with the model's would
    // compare them with another model's: it ends, and says so.
    if (running == SyncPass::COMPARE || running == SyncPass::CHECK)
    {
        stop_work();
        report_states();
        finish_pass(true);
    }
    forced = false;
    // Every setting is now the configuration's, brought in by the user: before
    // any connection none of it is on a controller (the first connection then
    // decides); from the first one's handshake on, the configuration's values
    // are the user's latest.
    users.fill(true);
    ledger.all_user_changed();
    for (int slot = 0; slot < SettingId::COUNT; ++slot)
    {
        const auto id = SettingId::from_slot(slot);
        read_back_due[(size_t)slot] = 0.0;
        set_state(id, matches_image(id) ? SettingSync::CONFIRMED : SettingSync::UNSENT);
    }
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [](const Item& item) { return item.purpose == Purpose::VERIFY; }),
                queue.end());
    step();
}

void Synchroniser::on_reply(int index, const MIDIAnalog& settings)
{
    const SettingId id{SettingKind::ANALOG, index};
    if (id.valid())
        on_report(id, settings, image.analogs[(size_t)index]);
}

void Synchroniser::on_reply(int index, const MIDIDigital& settings)
{
    const SettingId id{SettingKind::DIGITAL, index};
    if (id.valid())
        on_report(id, settings, image.digitals[(size_t)index]);
}

void Synchroniser::on_reply(int index, const MIDILED& settings)
{
    const SettingId id{SettingKind::LED, index};
    if (id.valid())
        on_report(id, settings, image.leds[(size_t)index]);
}

template<typename Settings>
void Synchroniser::on_report(SettingId id, const Settings& settings, Settings& kept)
{
    const double now = clock.now();
    ++pass_replies;
    const auto verdict = ledger.answer(id, now, message_of(id.index, settings),
                                       ModelMessages::matches(settings, record(model, id.index, settings)));
    const auto worth = verdict.answer;
    if (worth == SettingLedger::Answer::CURRENT)
    {
        kept = settings;
        take_reply(id, settings);
        return;
    }
    // Its round trip is known when it was asked alone; the setting's first
    // question still out is the next to be answered.
    if (verdict.asked_alone)
        times.add(now - verdict.asked_at);
    auto& waiting = unanswered[(size_t)id.slot()];
    if (waiting.first > 0.0)
        waiting.first = verdict.next_asked_at;
    if (waiting.first <= 0.0)
        waiting = {};
    if (burst)
        last_reply = now;
    if (worth == SettingLedger::Answer::USERS_CHANGED)
    {
        kept = settings;
        compare_only(id, settings);
    }
    // An OUTDATED answer is what the controller held before the user's change
    // went to it: the change waits for the answer to a question asked after it.
    step();
}

template<typename Settings>
void Synchroniser::compare_only(SettingId id, const Settings& settings)
{
    image.known[(size_t)id.slot()] = true;
    unread[(size_t)id.slot()] = false;
    const auto state = sync.get(id);
    // A read-back or a send under way for it compares for itself.
    if (state == SettingSync::CHECKING)
        return;
    set_state(id, ModelMessages::matches(settings, record(model, id.index, settings)) ? SettingSync::CONFIRMED
                                                                                      : SettingSync::UNSENT);
}

bool Synchroniser::forced_for(SettingId id) const
{
    return forced && running == SyncPass::CONNECT && !been_connected &&
           ledger.version(id) == first_versions[(size_t)id.slot()];
}

template<typename Settings>
void Synchroniser::take_reply(SettingId id, const Settings& settings)
{
    image.known[(size_t)id.slot()] = true;
    unread[(size_t)id.slot()] = false;
    const double now = clock.now();
    time_reply(id, now);
    if (current && current->id == id && asked)
    {
        gap = gap * SHRINK < 1.0 ? 0.0 : gap * SHRINK;
        const Item item = *current;
        current.reset();
        asked = false;
        if (item.purpose == Purpose::READ)
            read_value(id, settings);
        else
            compare(item, settings);
    }
    else
    {
        unasked(id, settings);
    }
    if (burst)
        last_reply = now;
    step();
}

// A setting asked for one at a time is asked again when its reply does not come
// in time, and nothing tells which asking a reply answers: the controller may
// have lost the first query or only have answered it late. So a reply is timed
// from the first of the setting's unanswered queries, the longest it may have
// taken, and ReplyTimes waits at least that long until a reply to a single query
// shows the controller's pace; it is given the time since the last query too, the
// round trip when the reply answers that one.
//
// A reply to the queries sent all at once is timed from when they went out: that
// is how long it took, however fast the replies before it came. (The gaps between
// them say how fast the controller streams its answers, not how long one takes.)
// The first one's time is a single query's round trip; the later ones waited
// behind the replies before them, so they are waited for only until a reply to a
// single query shows the pace: a controller that streams its answers slowly is
// not waited for three times the stream's length at each query after it. (The
// burst is over once its replies have stopped for a whole wait; a reply of it
// later still is not told apart from the answer to the query that asks for its
// setting again.)
void Synchroniser::time_reply(SettingId id, double now)
{
    auto& out = unanswered[(size_t)id.slot()];
    if (out.first > 0.0)
    {
        times.add(now - out.last, now - out.first);
        out = {};
    }
    else if (burst && last_reply <= burst_at)
    {
        times.add(now - burst_at);
    }
    else if (burst)
    {
        times.add_queued(now - burst_at);
    }
}

template<typename Settings>
void Synchroniser::read_value(SettingId id, const Settings& settings)
{
    auto& rec = record(model, id.index, settings);
    if (running == SyncPass::COMPARE || running == SyncPass::CHECK)
    {
        set_state(id, ModelMessages::matches(settings, rec) ? SettingSync::CONFIRMED : SettingSync::UNSENT);
        return;
    }
    if (sync.get(id) == SettingSync::UNSENT && !forced_for(id))
    {
        if (ModelMessages::matches(settings, rec))
            set_state(id, SettingSync::CONFIRMED);
        return;
    }
    // The first connection's settings win over what the user brought in before
    // it; each value so replaced is counted, and kept for an undo.
    const bool replaces =
        forced_for(id) && users[(size_t)id.slot()] && !ModelMessages::matches(settings, rec);
    if (replaces && std::find(replaced.begin(), replaced.end(), id) == replaced.end())
        replaced.push_back(id);
    is_applying = true;
    is_replacing = replaces;
    ModelMessages::apply(settings, rec);
    is_replacing = false;
    is_applying = false;
    set_state(id, SettingSync::CONFIRMED);
}

template<typename Settings>
void Synchroniser::compare(const Item& item, const Settings& settings)
{
    auto& rec = record(model, item.id.index, settings);
    if (ModelMessages::matches(settings, rec))
    {
        set_state(item.id, SettingSync::CONFIRMED);
        if (item.purpose == Purpose::SEND)
            ++sent_done;
        return;
    }
    // A read-back finding another value: the edit may have been lost on its way,
    // as a message sometimes is. It goes again, more slowly; only a controller
    // that keeps its value whenever it is sent has kept it.
    if (item.purpose == Purpose::VERIFY && item.attempt + 1 < ATTEMPTS)
    {
        slow_down();
        queue.push_front({item.id, item.purpose, item.attempt + 1});
        return;
    }
    if (item.purpose == Purpose::VERIFY)
    {
        is_applying = true;
        ModelMessages::apply(settings, rec);
        is_applying = false;
        set_state(item.id, SettingSync::DIFFERS);
        listener.on_sync_differs(item.id);
        return;
    }
    // A setting sent but not taken was perhaps sent too soon after the message
    // before: it goes again, more slowly, and is given up after the last attempt.
    // The model keeps the user's value, marked as not on the controller.
    slow_down();
    if (item.attempt + 1 < ATTEMPTS)
    {
        queue.push_front({item.id, item.purpose, item.attempt + 1});
        return;
    }
    set_state(item.id, SettingSync::UNSENT);
    send_failures.push_back(item.id);
    ++sent_done;
}

// A report nobody is waiting for: an answer of the first burst, a late answer or
// one the controller sent by itself.
template<typename Settings>
void Synchroniser::unasked(SettingId id, const Settings& settings)
{
    // A change of the user's is on its way or waits to be checked: the report may
    // be older than it.
    if (current && current->id == id && current->purpose != Purpose::READ)
        return;
    for (const auto& item : queue)
        if (item.id == id && item.purpose != Purpose::READ)
            return;
    const auto state = sync.get(id);
    if (state == SettingSync::CHECKING)
        return;
    if (state == SettingSync::DIFFERS)
    {
        // The mark stays until the user changes the setting again.
        is_applying = true;
        ModelMessages::apply(settings, record(model, id.index, settings));
        is_applying = false;
        return;
    }
    read_value(id, settings);
    if (sync.get(id) == SettingSync::CONFIRMED)
        remove_items(id);
}

void Synchroniser::controller_settings(Model& into) const
{
    for (int slot = 0; slot < SettingId::COUNT; ++slot)
    {
        if (!image.known[(size_t)slot])
            continue;
        const auto id = SettingId::from_slot(slot);
        const auto i = (size_t)id.index;
        if (id.kind == SettingKind::ANALOG)
            ModelMessages::apply(image.analogs[i], *into.analog(id.index));
        else if (id.kind == SettingKind::DIGITAL)
            ModelMessages::apply(image.digitals[i], *into.digital(id.index));
        else
            ModelMessages::apply(image.leds[i], *into.led(id.index));
    }
}

bool Synchroniser::matches_image(SettingId id) const
{
    if (!image.known[(size_t)id.slot()])
        return false;
    const auto i = (size_t)id.index;
    switch (id.kind)
    {
        case SettingKind::ANALOG:
            return ModelMessages::matches(image.analogs[i], *model.analog(id.index));
        case SettingKind::DIGITAL:
            return ModelMessages::matches(image.digitals[i], *model.digital(id.index));
        case SettingKind::LED:
        default:
            return ModelMessages::matches(image.leds[i], *model.led(id.index));
    }
}

void Synchroniser::remove_items(SettingId id)
{
    queue.erase(std::remove_if(queue.begin(), queue.end(), [id](const Item& item) { return item.id == id; }),
                queue.end());
}

bool Synchroniser::has_item(SettingId id) const
{
    return std::any_of(queue.begin(), queue.end(), [id](const Item& item) { return item.id == id; });
}

void Synchroniser::send(SettingId id)
{
    if (link.state() != CONNECTED || !id.valid())
        return;
    juce::MidiMessage message;
    switch (id.kind)
    {
        case SettingKind::ANALOG:
        {
            const auto settings = ModelMessages::message(*model.analog(id.index));
            message = message_of(id.index, settings);
            link.set_analog(id.index, settings);
            break;
        }
        case SettingKind::DIGITAL:
        {
            const auto settings = ModelMessages::message(*model.digital(id.index));
            message = message_of(id.index, settings);
            link.set_digital(id.index, settings);
            break;
        }
        case SettingKind::LED:
        {
            const auto settings = ModelMessages::message(*model.led(id.index));
            message = message_of(id.index, settings);
            link.set_led(id.index, settings);
            break;
        }
    }
    last_sent = clock.now();
    // What the controller holds is not known again until it answers; an echo of
    // its own report is what it holds. An echo is a value sent too.
    if (!is_applying)
        image.known[(size_t)id.slot()] = false;
    ledger.sent(id, message);
}

void Synchroniser::query(SettingId id)
{
    switch (id.kind)
    {
        case SettingKind::ANALOG:
            link.query_analog(id.index);
            break;
        case SettingKind::DIGITAL:
            link.query_digital(id.index);
            break;
        case SettingKind::LED:
            link.query_led(id.index);
            break;
    }
    const double now = clock.now();
    asked = true;
    ledger.asked(id, now, true);
    auto& out = unanswered[(size_t)id.slot()];
    if (out.first <= 0.0)
        out.first = now;
    out.last = now;
    last_sent = now;
    deadline = now + times.timeout();
}

void Synchroniser::not_answered(SettingId id)
{
    set_state(id, users[(size_t)id.slot()] ? SettingSync::UNSENT : SettingSync::UNKNOWN);
}

void Synchroniser::time_out()
{
    auto item = *current;
    current.reset();
    asked = false;
    slow_down();
    if (item.attempt + 1 < ATTEMPTS)
    {
        // Asked again at once, after the wider pause: a controller that lost the
        // message because it came too soon takes it now.
        ++item.attempt;
        queue.push_front(item);
        return;
    }
    if (item.purpose == Purpose::SEND)
    {
        set_state(item.id, SettingSync::UNSENT);
        send_failures.push_back(item.id);
        ++sent_done;
    }
    else
    {
        unread[(size_t)item.id.slot()] = false;
        if (item.purpose == Purpose::READ)
            read_failures.push_back(item.id);
        not_answered(item.id);
    }
    // Not one answer since the pass began, neither to the queries sent all at
    // once nor to a setting asked for alone, again and again, for longer than
    // the slowest controller takes: the controller answers no query, and asking
    // for the rest one at a time would take minutes.
    if (item.purpose != Purpose::VERIFY && running != SyncPass::NONE && pass_replies == 0 &&
        clock.now() - pass_started >= ReplyTimes::MAX_TIMEOUT_MS)
        give_up_rest();
}

void Synchroniser::give_up_rest()
{
    std::deque<Item> kept;
    for (const auto& item : queue)
    {
        if (item.purpose == Purpose::READ)
        {
            unread[(size_t)item.id.slot()] = false;
            read_failures.push_back(item.id);
            not_answered(item.id);
        }
        else if (item.purpose == Purpose::SEND)
        {
            set_state(item.id, SettingSync::UNSENT);
            send_failures.push_back(item.id);
            ++sent_done;
        }
        else
            kept.push_back(item);
    }
    queue.swap(kept);
}

void Synchroniser::sent_unanswered()
{
    last_sent = clock.now();
}

void Synchroniser::controller_changed()
{
    // What it reported before holds no more, and nothing it confirmed is known
    // to be on it until it answers again.
    ledger.controller_changed();
    image.known.fill(false);
    for (int slot = 0; slot < SettingId::COUNT; ++slot)
    {
        const auto id = SettingId::from_slot(slot);
        if (sync.get(id) == SettingSync::CONFIRMED)
            set_state(id, SettingSync::UNREAD);
    }
    report_states();
}

void Synchroniser::slow_down()
{
    gap = gap <= 0.0 ? FIRST_GAP_MS : std::min(gap * 2.0, MAX_GAP_MS);
    widest_gap = std::max(widest_gap, gap);
}

int Synchroniser::done() const
{
    if (running == SyncPass::SEND)
        return sent_done;
    return SettingId::COUNT - unread_count();
}

int Synchroniser::unread_count() const
{
    return (int)std::count(unread.begin(), unread.end(), true);
}

void Synchroniser::report_states()
{
    if (!state_changed)
        return;
    state_changed = false;
    listener.on_sync_state();
}

void Synchroniser::set_state(SettingId id, SettingSync state)
{
    // Confirmed, or replaced by what the controller kept: the value is no longer
    // a change of the user's waiting for the controller.
    if (state == SettingSync::CONFIRMED || state == SettingSync::DIFFERS)
        users[(size_t)id.slot()] = false;
    else if (state == SettingSync::UNSENT)
        users[(size_t)id.slot()] = true;
    if (sync.get(id) == state)
        return;
    sync.set(id, state);
    state_changed = true;
}

// One move of the work: a query sent, a timeout taken, the first burst closed,
// a read-back queued or the next paced message begun. False when there is nothing
// to do before the next reply or the next moment the timer is set for.
bool Synchroniser::advance(double now)
{
    if (current)
    {
        if (!asked)
        {
            if (now < query_at)
                return false;
            query(current->id);
            return true;
        }
        if (now < deadline)
            return false;
        time_out();
        return true;
    }
    if (burst)
    {
        if (unread_count() > 0 && now - last_reply < times.timeout())
            return false;
        // The answers to the queries sent all at once have stopped coming: those
        // that did not answer are asked again, one at a time.
        burst = false;
        for (int slot = 0; slot < SettingId::COUNT; ++slot)
            if (unread[(size_t)slot])
                queue.push_back({SettingId::from_slot(slot), Purpose::READ, 0});
        return true;
    }
    bool moved = false;
    if (link.state() == CONNECTED)
    {
        for (int slot = 0; slot < SettingId::COUNT; ++slot)
        {
            auto& due = read_back_due[(size_t)slot];
            if (due <= 0.0 || now < due)
                continue;
            due = 0.0;
            const auto id = SettingId::from_slot(slot);
            if (sync.get(id) == SettingSync::CHECKING && !has_item(id))
                queue.push_back({id, Purpose::VERIFY, 0});
            moved = true;
        }
    }
    if (queue.empty() || link.state() != CONNECTED || now < last_sent + gap)
        return moved;
    const auto item = queue.front();
    queue.pop_front();
    const auto state = sync.get(item.id);
    // Settings answered meanwhile, or changed again, need no more asking.
    if ((item.purpose == Purpose::READ && !unread[(size_t)item.id.slot()]) ||
        (item.purpose == Purpose::VERIFY && state != SettingSync::CHECKING))
        return true;
    current = item;
    asked = false;
    query_at = now;
    // A setting to send, or one whose read-back found another value, goes out
    // before it is asked for.
    if (item.purpose == Purpose::SEND || (item.purpose == Purpose::VERIFY && item.attempt > 0))
    {
        send(item.id);
        query_at = now + gap;
    }
    return true;
}

void Synchroniser::step()
{
    if (in_step)
        return;
    in_step = true;
    const double now = clock.now();
    while (advance(now))
    {
    }

    bool pass_items = current && current->purpose != Purpose::VERIFY;
    for (const auto& item : queue)
        pass_items = pass_items || item.purpose != Purpose::VERIFY;
    const bool finished = running != SyncPass::NONE && !awaiting_link && !burst && !pass_items;

    // The timer wakes for the next thing to do.
    double next = std::numeric_limits<double>::infinity();
    if (current)
        next = asked ? deadline : query_at;
    else if (burst)
        next = last_reply + times.timeout();
    else if (!queue.empty())
        next = last_sent + gap;
    if (!current && !burst)
        for (const double due : read_back_due)
            if (due > 0.0)
                next = std::min(next, due);
    if (std::isinf(next))
        timer->stop();
    else
        timer->start(std::max(1, (int)std::ceil(next - now)));
    in_step = false;

    report_states();
    if (finished)
    {
        finish_pass(false);
        return;
    }
    if (running != SyncPass::NONE && done() != reported_done)
    {
        reported_done = done();
        listener.on_sync_progress();
    }
}

void Synchroniser::finish_pass(bool cut_short)
{
    SyncResult result;
    result.pass = running;
    result.cut_short = cut_short;
    if (running == SyncPass::SEND)
        result.failed = send_failures;
    else
        for (int slot = 0; slot < SettingId::COUNT; ++slot)
        {
            const auto id = SettingId::from_slot(slot);
            // A value of the user's that could not be read stays marked as not on
            // the controller, and was not read all the same.
            if (sync.get(id) == SettingSync::UNKNOWN ||
                std::find(read_failures.begin(), read_failures.end(), id) != read_failures.end())
                result.failed.push_back(id);
        }
    if (running == SyncPass::CONNECT && !cut_short && !been_connected)
    {
        // The first connection's read is whole: its record is told, naming the
        // values of the user's it replaced that the user has not changed since.
        for (const auto id : replaced)
            if (ledger.version(id) == first_versions[(size_t)id.slot()])
                result.replaced.push_back(id);
        replaced.clear();
        been_connected = true;
    }
    result.unsent = sync.count(SettingSync::UNSENT);
    running = SyncPass::NONE;
    forced = false;
    listener.on_sync_done(result);
}

void Synchroniser::on_tick()
{
    step();
}
