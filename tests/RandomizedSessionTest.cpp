// Random sequences of what a user, a controller and a cable do, at random
// moments, against the editor session on virtual ports and the controller
// emulator, with an oracle for the two rules checked after every step:
//  1. a setting the user changed keeps the user's value, unless the controller
//     confirmed it, the user asked for the controller's (Load from ZELTA, Reset
//     to default, Restore to Factory) or an undo or redo brought back one the
//     user had;
//  2. every setting shown confirmed is what the controller connected now holds,
//     and nothing is confirmed while no controller is connected.
// At rest, a connected session has nothing left unread.
//
// RC_PARAMS sets how many sequences run and from which seed (see the README).
#include "MessageLoop.h"
#include "VirtualController.h"

#include "device/ModelMessages.h"
#include "device/SysEx.h"
#include "device/VirtualMIDIPorts.h"
#include "session/EditorSession.h"

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>
#include <rapidcheck/state.h>

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

namespace
{
using namespace ui_test;
using Kind = ControllerEmulator::Kind;

// The knobs whose channels the sequences edit: few, so that steps meet.
constexpr int TRACKED = 4;
using Channels = std::array<int, TRACKED>;
// A generous ceiling for the session to come to rest: the machine may be busy.
constexpr int PATIENCE_MS = 60000;

struct Listener : SessionListener
{
    void on_sync_done(const SyncResult& result) override
    {
        last_pass = result.pass;
        ++passes;
    }
    SyncPass last_pass = SyncPass::NONE;
    int passes = 0;
};

// The session, the controller and what the user did, as the oracle needs it.
class Rig
{
public:
    Rig()
    {
        ports->add_device("Midi Through", [](const juce::MidiMessage&) {});
        plug(false);
        session = std::make_unique<EditorSession>(ports);
        session->add_listener(&listener);
    }
    ~Rig()
    {
        session->remove_listener(&listener);
        session->close();
        session.reset();
        controller.reset();
    }

    bool connect()
    {
        const int input = session->link().inputs().indexOf("ZELTA");
        const int output = session->link().outputs().indexOf("ZELTA");
        return input >= 0 && output >= 0 && session->open(input, output);
    }
    void plug(bool other_settings)
    {
        controller = std::make_unique<VirtualController>(*ports, "ZELTA");
        if (other_settings)
            for (int i = 0; i < TRACKED; ++i)
                controller->set_current(Kind::ANALOG, i,
                                        {(juce::uint8)(i + 9), 0x02, (juce::uint8)(40 + i), 0, 127});
    }
    void pull()
    {
        controller.reset();
        // As the port lists' watch finds the ports gone.
        session->link().disconnect();
    }

    Channels channels() const
    {
        Channels c{};
        for (int i = 0; i < TRACKED; ++i)
            c[(size_t)i] = session->configuration().analog(i)->midi_channel();
        return c;
    }
    // The user set these channels (an edit, a file): they are the user's now.
    void users_change(const Channels& before)
    {
        const auto now = channels();
        had.insert(before);
        for (int i = 0; i < TRACKED; ++i)
            if (now[(size_t)i] != before[(size_t)i])
                users[(size_t)i] = now[(size_t)i];
        had.insert(now);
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
        const auto& model = session->configuration();
        for (int i = 0; i < TRACKED; ++i)
            if (users[(size_t)i] && model.analog(i)->midi_channel() != *users[(size_t)i])
                out << "Knob " << i << " holds channel " << model.analog(i)->midi_channel()
                    << ", the user's is " << *users[(size_t)i] << "; ";
        const bool connected = session->link().state() == CONNECTED && controller != nullptr;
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
            const auto message =
                id.kind == SettingKind::ANALOG
                    ? SysEx::analog(id.index, ModelMessages::message(*model.analog(id.index)))
                : id.kind == SettingKind::DIGITAL
                    ? SysEx::digital(id.index, ModelMessages::message(*model.digital(id.index)))
                    : SysEx::led(id.index, ModelMessages::message(*model.led(id.index)));
            if (!controller->holds(message))
                out << "slot " << slot << " confirmed, but the controller holds another value; ";
        }
        return out.str();
    }

    std::shared_ptr<VirtualMIDIPorts> ports = std::make_shared<VirtualMIDIPorts>();
    std::unique_ptr<VirtualController> controller;
    std::unique_ptr<EditorSession> session;
    Listener listener;
    std::array<std::optional<int>, TRACKED> users{};
    // Every state of the tracked channels the user had.
    std::set<Channels> had;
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
    ~Tally() { std::printf("note: %d random sequences, %d steps in all\n", sequences, steps); }
} tally;

// After each step: the message loop runs a while, the rules hold throughout.
void settle(Rig& rig, int milliseconds)
{
    ++tally.steps;
    const auto until = juce::Time::getMillisecondCounter() + (juce::uint32)milliseconds;
    do
    {
        pump(10);
        const auto broken = rig.broken();
        // Said as it happens: a sequence shrunk afterwards may not break the same way.
        if (!broken.empty())
            std::fprintf(stderr, "broken: %s\n", broken.c_str());
        RC_ASSERT(broken == std::string());
        rig.release_confirmed();
    } while (juce::Time::getMillisecondCounter() < until);
}

struct Edit : Step
{
    int knob = *rc::gen::inRange(0, TRACKED);
    int channel = *rc::gen::inRange(1, 17);
    int wait = *rc::gen::inRange(0, 400);
    void run(const World&, Rig& rig) const override
    {
        const auto before = rig.channels();
        rig.session->configuration().analog(knob)->set_midi_channel(channel);
        rig.users_change(before);
        settle(rig, wait);
    }
    void show(std::ostream& os) const override
    {
        os << "edit Knob " << knob << " to channel " << channel << ", then " << wait << " ms";
    }
};

struct UndoOrRedo : Step
{
    bool undo = *rc::gen::arbitrary<bool>();
    int wait = *rc::gen::inRange(0, 400);
    void run(const World&, Rig& rig) const override
    {
        const auto before = rig.channels();
        auto& history = rig.session->history();
        if (undo ? history.undo() : history.redo())
        {
            // Back to a state the user had.
            RC_ASSERT(rig.had.count(rig.channels()) == 1u);
            rig.users_change(before);
        }
        settle(rig, wait);
    }
    void show(std::ostream& os) const override
    {
        os << (undo ? "undo" : "redo") << ", then " << wait << " ms";
    }
};

struct OpenFile : Step
{
    Channels file = *rc::gen::container<Channels>(rc::gen::inRange(1, 17));
    int wait = *rc::gen::inRange(0, 400);
    void run(const World&, Rig& rig) const override
    {
        ::Model other(nullptr);
        RC_ASSERT(other.read(rig.session->configuration().write()));
        for (int i = 0; i < TRACKED; ++i)
            other.analog(i)->set_midi_channel(file[(size_t)i]);
        const auto before = rig.channels();
        RC_ASSERT(rig.session->replace_model(other.write(), "open live-set.zelta"));
        rig.users_change(before);
        settle(rig, wait);
    }
    void show(std::ostream& os) const override
    {
        os << "open a file with channels " << file[0] << " " << file[1] << " " << file[2] << " " << file[3]
           << ", then " << wait << " ms";
    }
};

// Load from ZELTA, Reset to default (a reload) or Restore to Factory: the user
// asks for the controller's values.
struct TakeTheControllers : Step
{
    bool factory = *rc::gen::arbitrary<bool>();
    int wait = *rc::gen::inRange(0, 400);
    void run(const World&, Rig& rig) const override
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
    void show(std::ostream& os) const override
    {
        os << (factory ? "Restore to Factory" : "Load from ZELTA") << ", then " << wait << " ms";
    }
};

// Send to ZELTA: the comparing read, then the question answered.
struct Send : Step
{
    bool answer = *rc::gen::arbitrary<bool>();
    int wait = *rc::gen::inRange(0, 400);
    void run(const World&, Rig& rig) const override
    {
        const int passes = rig.listener.passes;
        rig.session->compare();
        if (rig.session->link().state() == CONNECTED)
        {
            pump_until([&]
                       { return rig.listener.passes > passes || rig.session->link().state() != CONNECTED; },
                       PATIENCE_MS);
            if (answer && rig.listener.last_pass == SyncPass::COMPARE &&
                rig.session->link().state() == CONNECTED)
                rig.session->send_all();
        }
        settle(rig, wait);
    }
    void show(std::ostream& os) const override
    {
        os << "Send to ZELTA, answered " << (answer ? "Send" : "Cancel") << ", then " << wait << " ms";
    }
};

struct SaveToDevice : Step
{
    int wait = *rc::gen::inRange(0, 400);
    void run(const World&, Rig& rig) const override
    {
        rig.session->commit();
        settle(rig, wait);
    }
    void show(std::ostream& os) const override { os << "Save to Device, then " << wait << " ms"; }
};

struct Disconnect : Step
{
    void run(const World&, Rig& rig) const override
    {
        rig.session->close();
        settle(rig, 20);
    }
    void show(std::ostream& os) const override { os << "Disconnect"; }
};

struct Connect : Step
{
    int wait = *rc::gen::inRange(0, 400);
    void checkPreconditions(const World& world) const override { RC_PRE(world.plugged); }
    void run(const World&, Rig& rig) const override
    {
        if (rig.session->link().state() == DISCONNECTED)
            rig.connect();
        settle(rig, wait);
    }
    void show(std::ostream& os) const override { os << "connect, then " << wait << " ms"; }
};

struct PullTheCable : Step
{
    void checkPreconditions(const World& world) const override { RC_PRE(world.plugged); }
    void apply(World& world) const override { world.plugged = false; }
    void run(const World&, Rig& rig) const override
    {
        rig.pull();
        settle(rig, 20);
    }
    void show(std::ostream& os) const override { os << "pull the cable"; }
};

struct PlugIn : Step
{
    bool other = *rc::gen::arbitrary<bool>();
    void checkPreconditions(const World& world) const override { RC_PRE(!world.plugged); }
    void apply(World& world) const override { world.plugged = true; }
    void run(const World&, Rig& rig) const override
    {
        rig.plug(other);
        settle(rig, 20);
    }
    void show(std::ostream& os) const override
    {
        os << "plug in " << (other ? "another controller" : "a new controller with its factory settings");
    }
};

// The controller turns slow, or loses its next reply.
struct Misbehave : Step
{
    int delay = *rc::gen::inRange(0, 1001);
    bool lose_next = *rc::gen::arbitrary<bool>();
    void checkPreconditions(const World& world) const override { RC_PRE(world.plugged); }
    void run(const World&, Rig& rig) const override
    {
        if (rig.controller == nullptr)
            return;
        rig.controller->set_reply_delay(delay);
        if (lose_next)
            rig.controller->drop_reply(1);
        settle(rig, 20);
    }
    void show(std::ostream& os) const override
    {
        os << "replies " << delay << " ms late" << (lose_next ? ", the next one lost" : "");
    }
};
} // namespace

RC_GTEST_PROP(Randomized, TheTwoRulesHoldWhateverOverlaps, ())
{
    ++tally.sequences;
    Rig rig;
    RC_ASSERT(rig.connect());
    RC_ASSERT(
        pump_until([&] { return rig.session->link().state() == CONNECTED && rig.resting(); }, PATIENCE_MS));
    rig.had.insert(rig.channels());
    rc::state::check(
        World{}, rig,
        rc::state::gen::execOneOfWithArgs<Edit, UndoOrRedo, OpenFile, TakeTheControllers, Send, SaveToDevice,
                                          Disconnect, Connect, PullTheCable, PlugIn, Misbehave>());
    // At rest: the rules still hold, and a connected session has read everything.
    if (rig.controller != nullptr)
        rig.controller->set_reply_delay(0);
    RC_ASSERT(pump_until([&] { return rig.resting(); }, PATIENCE_MS));
    settle(rig, 50);
    const int unread = rig.session->synchroniser().states().count(SettingSync::UNREAD);
    if (rig.session->link().state() == CONNECTED && unread > 0)
        std::fprintf(stderr, "broken: %d settings unread at rest\n", unread);
    if (rig.session->link().state() == CONNECTED)
        RC_ASSERT(unread == 0);
}
