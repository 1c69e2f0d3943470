// Random sequences of what a user, a controller and a cable do, at random
// moments, against the editor session on virtual ports and the controller
// emulator. Both run on a virtual clock, moved from one timer to the next once
// every message in flight has been handled: a second of the controller's time
// passes in a moment, and a seed always takes the same course. An oracle for
// the two rules is checked whenever anything happened:
//  1. a setting the user changed keeps the user's value, unless the controller
//     confirmed it, the user asked for the controller's (Load from ZELTA, Reset
//     to default, Restore to Factory) or an undo or redo brought back one the
//     user had;
//  2. every setting shown confirmed is what the controller connected now holds,
//     and nothing is confirmed while no controller is connected.
// At rest, a connected session has nothing left unread.
//
// RC_PARAMS sets how many sequences run and from which seed (see the README).
#include "VirtualClock.h"
#include "VirtualController.h"

#include "device/ModelMessages.h"
#include "device/SysEx.h"
#include "device/VirtualMIDIPorts.h"
#include "model/BulkEdit.h"
#include "model/SettingsClipboard.h"
#include "session/EditorSession.h"

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>
#include <rapidcheck/state.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>

namespace
{
using Kind = ControllerEmulator::Kind;

// The knobs whose channels the sequences edit: few, so that steps meet.
constexpr int TRACKED = 4;
using Channels = std::array<int, TRACKED>;
// The settings of the tracked knobs, as the controller would be told them.
using Knobs = std::array<MIDIAnalog, TRACKED>;

std::string words(const MIDIAnalog& k)
{
    return "channel " + std::to_string(k.midi_channel) + ", range " + std::to_string(k.min_value) + " to " +
           std::to_string(k.max_value);
}
// A generous ceiling for the ports to deliver what was sent: the machine may be
// busy. The session's own waits are on the virtual clock.
constexpr int PATIENCE_MS = 60000;
// How long, on the virtual clock, the session may take to come to rest.
constexpr double REST_MS = 10.0 * 60.0 * 1000.0;

struct Listener : SessionListener
{
    void on_sync_done(const SyncResult& result) override
    {
        last_pass = result.pass;
        ++passes;
        if (done)
            done(result);
    }
    void on_committed(const CommitResult& result) override
    {
        if (committed)
            committed(result);
    }
    void on_link_state(MIDIState state) override
    {
        if (state == DISCONNECTED && disconnected)
            disconnected();
    }
    SyncPass last_pass = SyncPass::NONE;
    int passes = 0;
    std::function<void(const CommitResult&)> committed;
    std::function<void(const SyncResult&)> done;
    std::function<void()> disconnected;
};

// The settings message that sets what the model holds for the setting.
juce::MidiMessage message_of(const ::Model& model, SettingId id)
{
    switch (id.kind)
    {
        case SettingKind::ANALOG:
            return SysEx::analog(id.index, ModelMessages::message(*model.analog(id.index)));
        case SettingKind::DIGITAL:
            return SysEx::digital(id.index, ModelMessages::message(*model.digital(id.index)));
        case SettingKind::LED:
        default:
            return SysEx::led(id.index, ModelMessages::message(*model.led(id.index)));
    }
}

// The session, the controller and what the user did, as the oracle needs it.
class Rig
{
public:
    Rig()
    {
        ports->add_device("Midi Through", [](const juce::MidiMessage&) {});
        plug(false);
        demo = std::make_unique<VirtualController>(*demo_ports, "ZELTA emulator", clock);
        session = std::make_unique<EditorSession>(ports, clock);
        session->add_listener(&listener);
        // Leaving the built-in emulator, the window goes back to the system's ports.
        listener.disconnected = [this]
        {
            if (leaving > 0)
                --leaving;
            else if (in_demo)
            {
                in_demo = false;
                session->use_ports(ports);
            }
        };
        // A read that ended whole has left nothing unread.
        listener.done = [this](const SyncResult& result)
        {
            if (result.cut_short || result.pass == SyncPass::SEND || session->link().state() != CONNECTED)
                return;
            const int unread = session->synchroniser().states().count(SettingSync::UNREAD);
            if (unread > 0)
                false_claim += std::to_string(unread) + " settings unread after a read ended; ";
        };
        // Saved and checked: the controller's memory holds every setting of the model.
        listener.committed = [this](const CommitResult& result)
        {
            const auto* connected = connected_controller();
            if (result.outcome != CommitResult::Outcome::STORED || connected == nullptr)
                return;
            for (int slot = 0; slot < SettingId::COUNT; ++slot)
                if (!connected->stores(message_of(session->configuration(), SettingId::from_slot(slot))))
                    false_claim += "saved and checked, but the memory holds another value for slot " +
                                   std::to_string(slot) + "; ";
        };
    }
    ~Rig()
    {
        session->remove_listener(&listener);
        session->close();
        session.reset();
        controller.reset();
        demo.reset();
    }

    // The controller the session is connected to, or would connect to.
    const VirtualController* connected_controller() const { return in_demo ? demo.get() : controller.get(); }
    // Try Without a ZELTA: the session moves to the built-in emulator's ports,
    // leaving any controller, and connects.
    void try_without()
    {
        if (in_demo)
            return;
        // The ports left behind report their disconnection after the switch.
        if (session->link().state() != DISCONNECTED)
            ++leaving;
        session->use_ports(demo_ports);
        in_demo = true;
        session->open(0, 0);
    }

    bool connect()
    {
        const int input = session->link().inputs().indexOf("ZELTA");
        const int output = session->link().outputs().indexOf("ZELTA");
        return input >= 0 && output >= 0 && session->open(input, output);
    }
    void plug(bool other_settings)
    {
        controller = std::make_unique<VirtualController>(*ports, "ZELTA", clock);
        if (other_settings)
            for (int i = 0; i < TRACKED; ++i)
                controller->set_current(Kind::ANALOG, i,
                                        {(juce::uint8)(i + 9), 0x02, (juce::uint8)(40 + i), 0, 127});
    }
    void pull()
    {
        controller.reset();
        // As the port lists' watch finds the ports gone.
        if (!in_demo)
            session->link().disconnect();
    }

    // Every message in flight is handled: the ports delivered what was sent, and
    // the message loop ran what that posted, until nothing more was sent.
    void settle_messages()
    {
        for (;;)
        {
            const auto sent = ports->queued() + demo_ports->queued();
            RC_ASSERT(ports->flush(PATIENCE_MS) && demo_ports->flush(PATIENCE_MS));
            bool ran = false;
            juce::MessageManager::callAsync([&ran] { ran = true; });
            while (!ran)
                juce::MessageManager::getInstance()->runDispatchLoopUntil(0);
            if (ports->queued() + demo_ports->queued() == sent)
                return;
        }
    }
    // Runs the clock from one timer to the next, for ms, the messages settled
    // after each and check() called whenever anything happened; stops early when
    // done() holds. False when it did not.
    bool run(double ms, const std::function<void()>& check, const std::function<bool()>& done = {})
    {
        const double until = clock.now() + ms;
        for (;;)
        {
            settle_messages();
            check();
            if (done && done())
                return true;
            if (!clock.fire_next(until))
                break;
        }
        clock.move_to(until);
        settle_messages();
        check();
        return done && done();
    }

    Knobs knobs() const
    {
        Knobs k{};
        for (int i = 0; i < TRACKED; ++i)
            k[(size_t)i] = ModelMessages::message(*session->configuration().analog(i));
        return k;
    }
    bool had_before(const Knobs& k) const { return std::find(had.begin(), had.end(), k) != had.end(); }
    // The user set these knobs (an edit, a paste, a file): they are the user's now.
    void users_change(const Knobs& before)
    {
        const auto now = knobs();
        if (!had_before(before))
            had.push_back(before);
        for (int i = 0; i < TRACKED; ++i)
            if (now[(size_t)i] != before[(size_t)i])
                users[(size_t)i] = now[(size_t)i];
        if (!had_before(now))
            had.push_back(now);
    }

    // A value of the user's the controller confirmed is on it: from now on the
    // controller's settings may take its place (another controller plugged in).
    void release_confirmed()
    {
        for (int i = 0; i < TRACKED; ++i)
            if (session->synchroniser().state({SettingKind::ANALOG, i}) == SettingSync::CONFIRMED)
                users[(size_t)i].reset();
    }

    bool resting() const
    {
        return session->synchroniser().pass() == SyncPass::NONE && !session->memory_commit().running() &&
               session->link().state() != CONNECTING;
    }

    // The two rules, now; what broke, or nothing.
    std::string broken() const
    {
        std::ostringstream out;
        out << false_claim;
        const auto& model = session->configuration();
        const auto now = knobs();
        for (int i = 0; i < TRACKED; ++i)
            if (users[(size_t)i] && now[(size_t)i] != *users[(size_t)i])
                out << "Knob " << i << " holds " << words(now[(size_t)i]) << ", the user's is "
                    << words(*users[(size_t)i]) << "; ";
        const auto* connected_to = connected_controller();
        const bool connected = session->link().state() == CONNECTED && connected_to != nullptr;
        for (int slot = 0; slot < SettingId::COUNT; ++slot)
        {
            const auto id = SettingId::from_slot(slot);
            if (session->synchroniser().state(id) != SettingSync::CONFIRMED)
                continue;
            if (!connected)
            {
                out << "slot " << slot << " confirmed with no controller connected; ";
                continue;
            }
            if (!connected_to->holds(message_of(model, id)))
                out << "slot " << slot << " confirmed, but the controller holds another value; ";
        }
        return out.str();
    }

    VirtualClock clock;
    std::shared_ptr<VirtualMIDIPorts> ports = std::make_shared<VirtualMIDIPorts>();
    std::unique_ptr<VirtualController> controller;
    // The built-in emulator, on ports of its own.
    std::shared_ptr<VirtualMIDIPorts> demo_ports = std::make_shared<VirtualMIDIPorts>();
    std::unique_ptr<VirtualController> demo;
    bool in_demo = false;
    int leaving = 0;
    std::unique_ptr<EditorSession> session;
    Listener listener;
    std::array<std::optional<MIDIAnalog>, TRACKED> users{};
    // Every state of the tracked knobs the editor showed.
    std::vector<Knobs> had;
    // What a caption claimed that the controller contradicts.
    std::string false_claim;
    // A random sequence stops at the first broken rule; a fixed one notes it.
    bool random = true;
    std::string first_broken;
};

// What the generator needs to know of the world to pick steps that make sense.
struct World
{
    bool plugged = true;
};

using Step = rc::state::Command<World, Rig>;

// How many sequences and steps ran, told when the binary ends.
struct Tally
{
    int sequences = 0;
    int steps = 0;
    // Load from ZELTA or Restore to Factory undone while its read ran.
    int undone_reading = 0;
    ~Tally()
    {
        std::printf("note: %d random sequences, %d steps in all, %d undos of Load from ZELTA or Restore to "
                    "Factory during their read\n",
                    sequences, steps, undone_reading);
    }
} tally;

// The rules hold now. A broken one ends a random sequence at once; a fixed
// sequence runs on and says what broke first.
void check(Rig& rig)
{
    const auto broken = rig.broken();
    if (!broken.empty())
    {
        std::fprintf(stderr, "broken: %s\n", broken.c_str());
        if (rig.first_broken.empty())
            rig.first_broken = broken;
    }
    if (rig.random)
        RC_ASSERT(broken == std::string());
    rig.release_confirmed();
    // What the editor shows is a state the user had, for an undo to lead back to.
    const auto shown = rig.knobs();
    if (!rig.had_before(shown))
        rig.had.push_back(shown);
}

// After each step: the clock runs a while, the rules hold throughout.
void settle(Rig& rig, int milliseconds)
{
    ++tally.steps;
    rig.run(milliseconds, [&] { check(rig); });
}

// The clock runs until done() holds, the rules holding throughout.
bool run_until(Rig& rig, const std::function<bool()>& done)
{
    return rig.run(
        REST_MS, [&] { check(rig); }, done);
}

// What each step does, for the random sequences and the fixed ones alike.
namespace steps
{
void edit(Rig& rig, int knob, int channel, int wait)
{
    const auto before = rig.knobs();
    rig.session->configuration().analog(knob)->set_midi_channel(channel);
    rig.users_change(before);
    settle(rig, wait);
}

// A button's channel, or its LED's: checked by the second rule, as every setting is.
void edit_button(Rig& rig, int button, bool led, int channel, int wait)
{
    auto& model = rig.session->configuration();
    if (led)
        model.led(button)->set_midi_channel(channel);
    else
        model.digital(button)->set_midi_channel(channel);
    settle(rig, wait);
}

// One end of a knob's range typed, perhaps past the other end.
void edit_range(Rig& rig, int knob, bool low, int value, int wait)
{
    const auto before = rig.knobs();
    auto& record = *rig.session->configuration().analog(knob);
    if (low)
        record.set_min_value(value);
    else
        record.set_max_value(value);
    rig.users_change(before);
    settle(rig, wait);
}

// Copy Settings of one knob, Paste Settings onto another, as one step to undo.
void paste(Rig& rig, int from, int onto, int wait)
{
    const auto before = rig.knobs();
    SettingsClipboard clipboard;
    clipboard.copy(rig.session->configuration(), true, from);
    auto& history = rig.session->history();
    history.begin_step("paste");
    clipboard.paste(rig.session->configuration(), true, onto);
    history.end_step();
    rig.users_change(before);
    settle(rig, wait);
}

// The channel of every tracked knob at once, as one step to undo.
void bulk_channel(Rig& rig, int channel, int wait)
{
    const auto before = rig.knobs();
    std::vector<SettingId> knobs;
    for (int i = 0; i < TRACKED; ++i)
        knobs.push_back({SettingKind::ANALOG, i});
    auto& history = rig.session->history();
    history.begin_step("MIDI channel of the knobs");
    BulkEdit::set_channel(rig.session->configuration(), knobs, channel);
    history.end_step();
    rig.users_change(before);
    settle(rig, wait);
}

// Whether the pass reads the controller's values the user asked for.
bool takes_the_controllers(SyncPass pass)
{
    return pass == SyncPass::LOAD || pass == SyncPass::RESET;
}

void undo_or_redo(Rig& rig, bool undo, int wait)
{
    const auto before = rig.knobs();
    auto& history = rig.session->history();
    const auto name = undo ? history.undo_name() : history.redo_name();
    const bool taken = name == "Load from ZELTA" || name == "Restore to Factory";
    const bool reading = takes_the_controllers(rig.session->synchroniser().pass());
    if (undo ? history.undo() : history.redo())
    {
        if (taken && undo && reading)
            ++tally.undone_reading;
        // Back to a state the user had.
        if (!rig.had_before(rig.knobs()) && rig.first_broken.empty())
            rig.first_broken = "an undo or redo led to channels the user never had";
        if (rig.random)
            RC_ASSERT(rig.had_before(rig.knobs()));
        rig.users_change(before);
        const auto& sync = rig.session->synchroniser();
        if (taken && !undo && takes_the_controllers(sync.pass()))
        {
            // Load from ZELTA or Restore to Factory undone during its read and
            // done again: the command went again, the controller's values win.
            rig.users.fill(std::nullopt);
        }
        else if (taken && undo)
        {
            // Undone during its read, the settings it had not read go back to
            // the controller with the editor's values: those are the user's,
            // and no late answer of the read may replace them.
            for (int i = 0; i < TRACKED; ++i)
                if (sync.state({SettingKind::ANALOG, i}) == SettingSync::CHECKING)
                    rig.users[(size_t)i] = rig.knobs()[(size_t)i];
        }
    }
    settle(rig, wait);
}

void open_file(Rig& rig, const Channels& file, int wait)
{
    ::Model other(nullptr);
    RC_ASSERT(other.read(rig.session->configuration().write()));
    for (int i = 0; i < TRACKED; ++i)
        other.analog(i)->set_midi_channel(file[(size_t)i]);
    const auto before = rig.knobs();
    RC_ASSERT(rig.session->replace_model(other.write(), "open live-set.zelta"));
    rig.users_change(before);
    settle(rig, wait);
}

// Load from ZELTA or Restore to Factory: the user asks for the controller's values.
void take_the_controllers(Rig& rig, bool factory, int wait)
{
    if (rig.session->link().state() == CONNECTED)
    {
        if (factory)
            rig.session->factory_reset();
        else
            rig.session->reload();
        rig.users.fill(std::nullopt);
    }
    settle(rig, wait);
}

// Send to ZELTA: the comparing read, then the question answered.
void send(Rig& rig, bool answer, int wait)
{
    const int passes = rig.listener.passes;
    rig.session->compare();
    if (rig.session->link().state() == CONNECTED)
    {
        run_until(rig,
                  [&] { return rig.listener.passes > passes || rig.session->link().state() != CONNECTED; });
        if (answer && rig.listener.last_pass == SyncPass::COMPARE && rig.session->link().state() == CONNECTED)
            rig.session->send_all();
    }
    settle(rig, wait);
}

void save_to_device(Rig& rig, int wait)
{
    rig.session->commit();
    settle(rig, wait);
}

void disconnect(Rig& rig)
{
    rig.session->close();
    settle(rig, 20);
}

// As the connection prompt does, the attempt is given up when the controller
// does not answer its handshake within three seconds.
constexpr double HANDSHAKE_PATIENCE_MS = 3000.0;

void connect(Rig& rig, int wait)
{
    if (rig.session->link().state() == DISCONNECTED && rig.connect())
    {
        const auto answered = [&] { return rig.session->link().state() != CONNECTING; };
        if (!rig.run(
                HANDSHAKE_PATIENCE_MS, [&] { check(rig); }, answered))
            rig.session->close();
    }
    settle(rig, wait);
}

void try_without(Rig& rig, int wait)
{
    rig.try_without();
    settle(rig, wait);
}

void pull_the_cable(Rig& rig)
{
    rig.pull();
    settle(rig, 20);
}

void plug_in(Rig& rig, bool other)
{
    rig.plug(other);
    settle(rig, 20);
}

// What a controller or its cable may lose next.
enum class Loss
{
    NOTHING,
    REPLY,   // the next reply
    MESSAGE, // the next message to the controller
    COMMIT   // the next commit, its memory kept as it was
};

// The controller turns slow, or loses something.
void misbehave(Rig& rig, int delay, Loss loss)
{
    if (rig.controller == nullptr)
        return;
    rig.controller->set_reply_delay(delay);
    if (loss == Loss::REPLY)
        rig.controller->drop_reply(1);
    else if (loss == Loss::MESSAGE)
        rig.controller->lose_messages(1);
    else if (loss == Loss::COMMIT)
        rig.controller->ignore_commits(1);
    settle(rig, 20);
}

// Connected and at rest, as every sequence begins.
bool begin(Rig& rig)
{
    return rig.connect() &&
           run_until(rig, [&] { return rig.session->link().state() == CONNECTED && rig.resting(); });
}

// At rest: the rules still hold, and a connected session has read everything.
void end(Rig& rig)
{
    if (rig.controller != nullptr)
        rig.controller->set_reply_delay(0);
    const bool rested = run_until(rig, [&] { return rig.resting(); });
    if (!rested && rig.first_broken.empty())
        rig.first_broken = "the session never came to rest";
    if (rig.random)
        RC_ASSERT(rested);
    settle(rig, 50);
    const int unread = rig.session->synchroniser().states().count(SettingSync::UNREAD);
    if (rig.session->link().state() == CONNECTED && unread > 0)
    {
        std::fprintf(stderr, "broken: %d settings unread at rest\n", unread);
        if (rig.first_broken.empty())
            rig.first_broken = std::to_string(unread) + " settings unread at rest";
    }
    if (rig.random && rig.session->link().state() == CONNECTED)
        RC_ASSERT(unread == 0);
}
} // namespace steps

struct Edit : Step
{
    int knob = *rc::gen::inRange(0, TRACKED);
    int channel = *rc::gen::inRange(1, 17);
    int wait = *rc::gen::inRange(0, 400);
    void run(const World&, Rig& rig) const override { steps::edit(rig, knob, channel, wait); }
    void show(std::ostream& os) const override
    {
        os << "edit Knob " << knob << " to channel " << channel << ", then " << wait << " ms";
    }
};

struct EditButton : Step
{
    int button = *rc::gen::inRange(0, TRACKED);
    bool led = *rc::gen::arbitrary<bool>();
    int channel = *rc::gen::inRange(1, 17);
    int wait = *rc::gen::inRange(0, 400);
    void run(const World&, Rig& rig) const override { steps::edit_button(rig, button, led, channel, wait); }
    void show(std::ostream& os) const override
    {
        os << "edit " << (led ? "LED " : "Button ") << button << " to channel " << channel << ", then "
           << wait << " ms";
    }
};

struct EditRange : Step
{
    int knob = *rc::gen::inRange(0, TRACKED);
    bool low = *rc::gen::arbitrary<bool>();
    int value = *rc::gen::inRange(0, 128);
    int wait = *rc::gen::inRange(0, 400);
    void run(const World&, Rig& rig) const override { steps::edit_range(rig, knob, low, value, wait); }
    void show(std::ostream& os) const override
    {
        os << "type " << value << " as Knob " << knob << "'s " << (low ? "low" : "high") << " end, then "
           << wait << " ms";
    }
};

struct Paste : Step
{
    int from = *rc::gen::inRange(0, TRACKED);
    int onto = *rc::gen::inRange(0, TRACKED);
    int wait = *rc::gen::inRange(0, 400);
    void run(const World&, Rig& rig) const override { steps::paste(rig, from, onto, wait); }
    void show(std::ostream& os) const override
    {
        os << "copy Knob " << from << ", paste onto Knob " << onto << ", then " << wait << " ms";
    }
};

struct BulkChannel : Step
{
    int channel = *rc::gen::inRange(1, 17);
    int wait = *rc::gen::inRange(0, 400);
    void run(const World&, Rig& rig) const override { steps::bulk_channel(rig, channel, wait); }
    void show(std::ostream& os) const override
    {
        os << "set every knob's channel to " << channel << ", then " << wait << " ms";
    }
};

struct UndoOrRedo : Step
{
    bool undo = *rc::gen::arbitrary<bool>();
    int wait = *rc::gen::inRange(0, 400);
    void run(const World&, Rig& rig) const override { steps::undo_or_redo(rig, undo, wait); }
    void show(std::ostream& os) const override
    {
        os << (undo ? "undo" : "redo") << ", then " << wait << " ms";
    }
};

struct OpenFile : Step
{
    Channels file = *rc::gen::container<Channels>(rc::gen::inRange(1, 17));
    int wait = *rc::gen::inRange(0, 400);
    void run(const World&, Rig& rig) const override { steps::open_file(rig, file, wait); }
    void show(std::ostream& os) const override
    {
        os << "open a file with channels " << file[0] << " " << file[1] << " " << file[2] << " " << file[3]
           << ", then " << wait << " ms";
    }
};

struct TakeTheControllers : Step
{
    bool factory = *rc::gen::arbitrary<bool>();
    int wait = *rc::gen::inRange(0, 400);
    void run(const World&, Rig& rig) const override { steps::take_the_controllers(rig, factory, wait); }
    void show(std::ostream& os) const override
    {
        os << (factory ? "Restore to Factory" : "Load from ZELTA") << ", then " << wait << " ms";
    }
};

// Load from ZELTA or Restore to Factory, undone a moment later (often while
// its read runs), and perhaps done again.
struct TakeAndUndo : Step
{
    bool factory = *rc::gen::arbitrary<bool>();
    int wait = *rc::gen::inRange(0, 400);
    bool redo = *rc::gen::arbitrary<bool>();
    int redo_wait = *rc::gen::inRange(0, 400);
    // The controller's replies take this long (the read runs a while), or as
    // before.
    int delay = *rc::gen::element(-1, 20, 150);
    void run(const World&, Rig& rig) const override
    {
        if (delay >= 0 && rig.controller != nullptr)
            rig.controller->set_reply_delay(delay);
        steps::take_the_controllers(rig, factory, wait);
        steps::undo_or_redo(rig, true, redo ? redo_wait : 0);
        if (redo)
            steps::undo_or_redo(rig, false, 0);
    }
    void show(std::ostream& os) const override
    {
        if (delay >= 0)
            os << "replies " << delay << " ms late, ";
        os << (factory ? "Restore to Factory" : "Load from ZELTA") << ", " << wait << " ms, undo";
        if (redo)
            os << ", " << redo_wait << " ms, redo";
    }
};

struct Send : Step
{
    bool answer = *rc::gen::arbitrary<bool>();
    int wait = *rc::gen::inRange(0, 400);
    void run(const World&, Rig& rig) const override { steps::send(rig, answer, wait); }
    void show(std::ostream& os) const override
    {
        os << "Send to ZELTA, answered " << (answer ? "Send" : "Cancel") << ", then " << wait << " ms";
    }
};

struct SaveToDevice : Step
{
    int wait = *rc::gen::inRange(0, 400);
    void run(const World&, Rig& rig) const override { steps::save_to_device(rig, wait); }
    void show(std::ostream& os) const override { os << "Save to Device, then " << wait << " ms"; }
};

struct Disconnect : Step
{
    void run(const World&, Rig& rig) const override { steps::disconnect(rig); }
    void show(std::ostream& os) const override { os << "Disconnect"; }
};

struct Connect : Step
{
    int wait = *rc::gen::inRange(0, 400);
    void checkPreconditions(const World& world) const override { RC_PRE(world.plugged); }
    void run(const World&, Rig& rig) const override { steps::connect(rig, wait); }
    void show(std::ostream& os) const override { os << "connect, then " << wait << " ms"; }
};

struct TryWithout : Step
{
    int wait = *rc::gen::inRange(0, 400);
    void run(const World&, Rig& rig) const override { steps::try_without(rig, wait); }
    void show(std::ostream& os) const override { os << "Try Without a ZELTA, then " << wait << " ms"; }
};

struct PullTheCable : Step
{
    void checkPreconditions(const World& world) const override { RC_PRE(world.plugged); }
    void apply(World& world) const override { world.plugged = false; }
    void run(const World&, Rig& rig) const override { steps::pull_the_cable(rig); }
    void show(std::ostream& os) const override { os << "pull the cable"; }
};

struct PlugIn : Step
{
    bool other = *rc::gen::arbitrary<bool>();
    void checkPreconditions(const World& world) const override { RC_PRE(!world.plugged); }
    void apply(World& world) const override { world.plugged = true; }
    void run(const World&, Rig& rig) const override { steps::plug_in(rig, other); }
    void show(std::ostream& os) const override
    {
        os << "plug in " << (other ? "another controller" : "a new controller with its factory settings");
    }
};

struct Misbehave : Step
{
    int delay = *rc::gen::inRange(0, 1001);
    steps::Loss loss = *rc::gen::element(steps::Loss::NOTHING, steps::Loss::REPLY, steps::Loss::MESSAGE,
                                         steps::Loss::COMMIT);
    void checkPreconditions(const World& world) const override { RC_PRE(world.plugged); }
    void run(const World&, Rig& rig) const override { steps::misbehave(rig, delay, loss); }
    void show(std::ostream& os) const override
    {
        static const char* const lost[] = {"", ", the next reply lost", ", the next message to it lost",
                                           ", the next commit ignored"};
        os << "replies " << delay << " ms late" << lost[(int)loss];
    }
};

// A sequence the random runs found breaking a rule, kept as it ran.
struct FoundSequence
{
    const char* name;
    std::function<void(Rig&)> steps;
};
} // namespace

RC_GTEST_PROP(Randomized, TheTwoRulesHoldWhateverOverlaps, ())
{
    ++tally.sequences;
    Rig rig;
    RC_ASSERT(steps::begin(rig));
    rig.had.push_back(rig.knobs());
    rc::state::check(World{}, rig,
                     rc::state::gen::execOneOfWithArgs<Edit, EditButton, EditRange, Paste, BulkChannel,
                                                       UndoOrRedo, OpenFile, TakeTheControllers, TakeAndUndo,
                                                       Send, SaveToDevice, Disconnect, Connect, TryWithout,
                                                       PullTheCable, PlugIn, Misbehave>());
    steps::end(rig);
}

TEST(Randomized, TheSequencesFoundKeepTheRules)
{
    using namespace steps;
    const FoundSequence found[] = {
        // Restore to Factory changes what the controller holds: a file opened
        // before its answers are in holds values it reported before, which are
        // not on it any more.
        {"a file opened during Restore to Factory's read",
         [](Rig& rig)
         {
             edit(rig, 1, 3, 0);
             save_to_device(rig, 1);
             misbehave(rig, 144, Loss::NOTHING);
             take_the_controllers(rig, true, 0);
             open_file(rig, {1, 3, 1, 1}, 0);
         }},
        // The controller found again at once still answers the questions of
        // the connection before: those answers, from before Load from ZELTA,
        // are not taken for the answers after it.
        {"the same controller connected again while its answers are on their way",
         [](Rig& rig)
         {
             pull_the_cable(rig);
             plug_in(rig, true);
             misbehave(rig, 21, Loss::NOTHING);
             connect(rig, 0);
             disconnect(rig);
             connect(rig, 0);
             save_to_device(rig, 1);
             take_the_controllers(rig, false, 0);
         }},
        // A controller turning slower than its replies so far: answers that come
        // after their wait are late, not lost, and those from before Load from
        // ZELTA are not taken for the answers after it.
        {"replies later than their wait, across Load from ZELTA",
         [](Rig& rig)
         {
             open_file(rig, {1, 1, 1, 2}, 0);
             misbehave(rig, 241, Loss::NOTHING);
             save_to_device(rig, 112);
             take_the_controllers(rig, false, 100);
         }},
        // Save to Device's reload puts the memory's values in place: what the
        // controller confirmed before is not shown confirmed while the memory is
        // read back (here the commit was ignored, so the memory holds another).
        {"Save to Device with a commit the controller ignores",
         [](Rig& rig)
         {
             edit(rig, 0, 2, 0);
             misbehave(rig, 1, Loss::COMMIT);
             save_to_device(rig, 3);
         }},
        // An edit lost on its way to the controller: its read-back finds the old
        // value, and the edit goes again instead of giving way to it.
        {"an edit lost on its way",
         [](Rig& rig)
         {
             bulk_channel(rig, 2, 0);
             misbehave(rig, 0, Loss::MESSAGE);
             bulk_channel(rig, 1, 200);
         }},
        // An edit lost on its way to a controller slower than its replies so
        // far: the late answer to the read-back asked before the edit went again
        // tells what the controller held before it, and does not replace the
        // edit.
        {"an edit lost on its way to a controller turned slow",
         [](Rig& rig)
         {
             misbehave(rig, 230, Loss::MESSAGE);
             bulk_channel(rig, 2, 121);
             edit_range(rig, 1, false, 0, 130);
             paste(rig, 0, 0, 179);
         }},
        // Send to ZELTA ends Save to Device, also while a message of the commit
        // waits for its moment (a lost reply widened the pause): neither the
        // commit nor the reload goes out after it.
        {"Send to ZELTA while Save to Device waits to send its next message",
         [](Rig& rig)
         {
             misbehave(rig, 0, Loss::REPLY);
             edit(rig, 0, 2, 1000);
             save_to_device(rig, 1);
             const auto before = rig.controller->received().size();
             send(rig, false, 1000);
             const auto& log = rig.controller->received();
             for (const auto& command : {SysEx::command(SysEx::COMMIT), SysEx::command(SysEx::RELOAD)})
                 for (auto i = before; i < log.size(); ++i)
                     if (log[i].getRawDataSize() == command.getRawDataSize() &&
                         std::memcmp(log[i].getRawData(), command.getRawData(),
                                     (size_t)command.getRawDataSize()) == 0)
                         rig.first_broken = "Save to Device went on after Send to ZELTA began";
         }},
        // A paste while Load from ZELTA's values come in, then undone: the
        // values read after it are a step above it, undone first, so that
        // each undo leads back to what the editor showed.
        {"a paste during Load from ZELTA's read, undone",
         [](Rig& rig)
         {
             misbehave(rig, 1, Loss::NOTHING);
             open_file(rig, {1, 2, 1, 2}, 0);
             take_the_controllers(rig, false, 0);
             paste(rig, 0, 1, 1);
             undo_or_redo(rig, true, 0);
             undo_or_redo(rig, true, 0);
             undo_or_redo(rig, true, 0);
         }},
        // Load from ZELTA that replaces nothing leaves no step; the step to
        // redo that an edit after it replaced does not come back with it.
        {"Load from ZELTA replacing nothing after an undo and an edit",
         [](Rig& rig)
         {
             edit_range(rig, 0, false, 0, 0);
             undo_or_redo(rig, true, 0);
             bulk_channel(rig, 2, 0);
             save_to_device(rig, 2);
             take_the_controllers(rig, false, 0);
             undo_or_redo(rig, false, 0);
         }},
        // Restore to Factory undone at once, before any answer: every setting
        // goes back to the controller, and the late answers of the read replace
        // none of them; done again, the command goes again.
        {"Restore to Factory undone before its answers, then done again",
         [](Rig& rig)
         {
             edit(rig, 0, 5, 0);
             edit(rig, 1, 6, 400);
             misbehave(rig, 300, Loss::NOTHING);
             take_the_controllers(rig, true, 0);
             undo_or_redo(rig, true, 600);
             undo_or_redo(rig, false, 0);
         }},
    };
    for (const auto& sequence : found)
    {
        SCOPED_TRACE(sequence.name);
        Rig rig;
        rig.random = false;
        ASSERT_TRUE(begin(rig));
        rig.had.push_back(rig.knobs());
        sequence.steps(rig);
        end(rig);
        EXPECT_EQ(rig.first_broken, "");
    }
}
