#include "MessageLoop.h"
#include "VirtualController.h"

#include "device/SysEx.h"
#include "device/VirtualMIDIPorts.h"
#include "model/SettingValues.h"
#include "session/EditorSession.h"
#include "session/SyncTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

// The order in which the editor session lets the link, the model, the
// synchroniser, the edit history and its listeners hear of what happened. Each
// case drives a session on virtual ports against the controller emulator and
// looks at what a listener saw at the moment it was told.
namespace
{
using namespace ui_test;
using Kind = ControllerEmulator::Kind;
using Settings = ControllerEmulator::Settings;

// A generous ceiling: the machine may be busy.
constexpr int PATIENCE_MS = 30000;
const SettingId KNOB_6{SettingKind::ANALOG, 5};
constexpr juce::uint8 CC_BYTE = 0x02;

// What a listener saw when it was told of something.
struct Seen
{
    juce::String event;
    bool first_connection = false;
    bool keep_alive = false;
    bool can_undo = false;
    juce::String undo_name;
    SyncPass pass = SyncPass::NONE;
    SettingSync knob_6 = SettingSync::UNREAD;
};

class Recorder : public SessionListener
{
public:
    explicit Recorder(EditorSession& watched) : session(watched) { session.add_listener(this); }
    ~Recorder() override { session.remove_listener(this); }

    void on_link_state(MIDIState state) override
    {
        record(state == CONNECTED ? "connected" : (state == DISCONNECTED ? "disconnected" : "connecting"));
        if (state == DISCONNECTED && on_disconnected)
            std::exchange(on_disconnected, nullptr)();
    }
    void on_setting_changed(SettingId id) override { record("changed " + juce::String(id.slot())); }
    void on_sync_state() override { record("marks"); }
    void on_sync_done(const SyncResult& result) override
    {
        results.push_back(result);
        record("done");
    }
    void on_committed(const CommitResult& result) override
    {
        committed.push_back(result.outcome);
        record("committed");
    }

    // The first time it saw the event, or nothing.
    const Seen* first(const juce::String& event) const
    {
        for (const auto& s : seen)
            if (s.event == event)
                return &s;
        return nullptr;
    }
    std::vector<const Seen*> all(const juce::String& prefix) const
    {
        std::vector<const Seen*> found;
        for (const auto& s : seen)
            if (s.event.startsWith(prefix))
                found.push_back(&s);
        return found;
    }

    std::vector<Seen> seen;
    std::vector<CommitResult::Outcome> committed;
    std::vector<SyncResult> results;
    // Run once, from inside the report of DISCONNECTED, as the automatic
    // connection does when it finds the controller again at once.
    std::function<void()> on_disconnected;

private:
    void record(const juce::String& event)
    {
        auto& sync = session.synchroniser();
        seen.push_back({event, sync.first_connection(), session.keep_alive().running(),
                        session.history().can_undo(), session.history().undo_name(), sync.pass(),
                        sync.state(KNOB_6)});
    }

    EditorSession& session;
};

// A session on virtual ports, with a controller emulator listed as "ZELTA" after
// another device, and a recorder listening.
class SessionRig
{
public:
    SessionRig()
    {
        ports->add_device("Midi Through", [](const juce::MidiMessage&) {});
        plug_in();
        session = std::make_unique<EditorSession>(ports);
        recorder = std::make_unique<Recorder>(*session);
    }
    ~SessionRig()
    {
        recorder.reset();
        session.reset();
    }

    void plug_in()
    {
        controller = std::make_unique<VirtualController>(*ports, "ZELTA");
        controller->set_current(Kind::ANALOG, 5, held);
    }
    // Nothing reaches the controller or comes from it any more; plugged back in,
    // it holds what it held.
    void pull_cable()
    {
        held = controller->current(Kind::ANALOG, 5);
        controller.reset();
    }

    bool idle()
    {
        return pump_until(
            [this] {
                return session->link().state() == CONNECTED &&
                       session->synchroniser().pass() == SyncPass::NONE;
            },
            PATIENCE_MS);
    }
    bool connect() { return session->open(1, 1) && idle(); }
    // The listeners have heard of the drop.
    bool dropped()
    {
        return pump_until([this] { return recorder->first("disconnected") != nullptr; }, PATIENCE_MS);
    }
    // The user's edit of Knob 6's channel survived: the model holds it, marked as
    // not on the controller, which holds its own; it can be undone.
    void expect_edit_kept()
    {
        EXPECT_EQ(knob_6_channel(), 9);
        EXPECT_EQ(session->synchroniser().state(KNOB_6), SettingSync::UNSENT);
        EXPECT_EQ(controller->current(Kind::ANALOG, 5).channel, 2);
        EXPECT_TRUE(session->history().can_undo());
    }
    int knob_6_channel() { return session->configuration().analog(5)->midi_channel(); }
    SettingSync knob_6_state() { return session->synchroniser().state(KNOB_6); }
    // How many of this message the controller has received so far.
    int received(const juce::MidiMessage& message) const
    {
        const auto& log = controller->received();
        return (int)std::count_if(log.begin(), log.end(),
                                  [&](const juce::MidiMessage& m)
                                  {
                                      return m.getRawDataSize() == message.getRawDataSize() &&
                                             std::equal(m.getRawData(), m.getRawData() + m.getRawDataSize(),
                                                        message.getRawData());
                                  });
    }
    // Every setting of the model is what the controller holds.
    bool synced_with_controller() const
    {
        Model reported(nullptr);
        reported.read(session->configuration().write());
        session->synchroniser().controller_settings(reported);
        return reported.write() == session->configuration().write() &&
               session->synchroniser().states().count(SettingSync::CONFIRMED) == SettingId::COUNT;
    }
    int knob_6_queries() const { return received(SysEx::query(SysEx::ANALOG_QUERY, 5)); }
    // Waits until the controller has received one more query for Knob 6.
    bool knob_6_asked(int before)
    {
        return pump_until([&] { return knob_6_queries() > before; }, PATIENCE_MS);
    }
    // The session's model with channel 16 on twelve controls, six at the start
    // of the read and six in its middle, as a file would hold it.
    static constexpr int FILE_CHANGES = 12;
    static bool in_file(int analog) { return analog < 6 || (analog >= 20 && analog < 26); }
    juce::String twelve_changes()
    {
        Model file(nullptr);
        file.read(session->configuration().write());
        for (int i = 0; i < Model::ANALOG_COUNT; ++i)
            if (in_file(i))
                file.analog(i)->set_midi_channel(16);
        return file.write();
    }
    // How many settings of the file differ from the model now.
    int differing_from(const juce::String& file) const
    {
        Model other(nullptr);
        other.read(file);
        int n = 0;
        for (int slot = 0; slot < SettingId::COUNT; ++slot)
        {
            const auto id = SettingId::from_slot(slot);
            n += SettingValues::of(other, id) == SettingValues::of(session->configuration(), id) ? 0 : 1;
        }
        return n;
    }
    // Opens the file, then connects for the first time to a controller that
    // falls silent after ten replies; true once they are in.
    bool first_ten_read(const juce::String& file)
    {
        if (!session->replace_model(file, "open live-set.zelta"))
            return false;
        controller->fall_silent_after(1 + 10);
        return session->open(1, 1) &&
               pump_until([this] { return session->words_heard() >= 10; }, PATIENCE_MS);
    }
    // The last pass's result, once the listeners heard it.
    const SyncResult* last_result() const
    {
        return recorder->results.empty() ? nullptr : &recorder->results.back();
    }
    // The session's model with Knob 6's channel set, as a file would hold it.
    juce::String file_with_knob_6(int channel)
    {
        Model file(nullptr);
        file.read(session->configuration().write());
        file.analog(5)->set_midi_channel(channel);
        return file.write();
    }
    void edit_knob_6(int channel) { session->configuration().analog(5)->set_midi_channel(channel); }

    std::shared_ptr<VirtualMIDIPorts> ports = std::make_shared<VirtualMIDIPorts>();
    Settings held{2, CC_BYTE, 74, 10, 90};
    std::unique_ptr<VirtualController> controller;
    std::unique_ptr<EditorSession> session;
    std::unique_ptr<Recorder> recorder;
};

struct OrderCase
{
    const char* name;
    std::function<void(SessionRig&)> run;
};

// Each case on a rig of its own.
template<size_t N>
void run_each(const OrderCase (&cases)[N])
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SessionRig t;
        c.run(t);
    }
}
} // namespace

TEST(SessionOrder, EachPartHearsOfAnEventInItsTurn)
{
    const OrderCase cases[] = {
        // The listeners hear CONNECTED before the synchroniser begins its pass
        // (it has not yet counted the run as connected), with the keep-alive
        // already watching; the controller's replies copied into the model are
        // no steps of the user's.
        {"the first connection",
         [](SessionRig& t)
         {
             ASSERT_TRUE(t.connect());
             const auto* connected = t.recorder->first("connected");
             ASSERT_NE(connected, nullptr);
             EXPECT_TRUE(connected->first_connection);
             EXPECT_TRUE(connected->keep_alive);
             EXPECT_FALSE(t.recorder->all("changed ").empty());
             for (const auto* changed : t.recorder->all("changed "))
                 EXPECT_FALSE(changed->can_undo);
             EXPECT_FALSE(t.session->history().can_undo());
             EXPECT_EQ(t.knob_6_channel(), 3);
         }},
        // An edit is the user's step by the time anyone hears of it, and the
        // synchroniser has taken it as the user's.
        {"an edit while connected",
         [](SessionRig& t)
         {
             ASSERT_TRUE(t.connect());
             t.recorder->seen.clear();
             t.edit_knob_6(9);
             const auto* changed = t.recorder->first("changed " + juce::String(KNOB_6.slot()));
             ASSERT_NE(changed, nullptr);
             EXPECT_TRUE(changed->can_undo);
             EXPECT_NE(changed->knob_6, SettingSync::CONFIRMED);
             ASSERT_TRUE(pump_until(
                 [&t] { return t.session->synchroniser().state(KNOB_6) == SettingSync::CONFIRMED; },
                 PATIENCE_MS));
             EXPECT_EQ(t.controller->current(Kind::ANALOG, 5).channel, 8);
         }},
        // The history takes the opened configuration as a step before the
        // synchroniser marks what it changed.
        {"a configuration opened while connected",
         [](SessionRig& t)
         {
             ASSERT_TRUE(t.connect());
             Model file(nullptr);
             ASSERT_TRUE(file.read(t.session->configuration().write()));
             file.analog(5)->set_midi_channel(12);
             t.recorder->seen.clear();
             ASSERT_TRUE(t.session->replace_model(file.write(), "open live-set.zelta"));
             const auto* marked = t.recorder->first("marks");
             ASSERT_NE(marked, nullptr);
             EXPECT_TRUE(marked->can_undo);
             EXPECT_EQ(marked->undo_name, "open live-set.zelta");
             EXPECT_EQ(marked->knob_6, SettingSync::UNSENT);
         }},
        // The synchroniser and the keep-alive hear of the drop before the
        // listeners: an edit whose read-back was under way is marked as not on
        // the controller, nothing runs any more; connected again, the edit is
        // kept, marked, and can be undone.
        {"a drop and a reconnection keeping the edit",
         [](SessionRig& t)
         {
             ASSERT_TRUE(t.connect());
             t.pull_cable();
             t.edit_knob_6(9);
             // The ports vanish while the edit waits for its read-back.
             ASSERT_EQ(t.session->synchroniser().state(KNOB_6), SettingSync::CHECKING);
             t.session->link().disconnect();
             ASSERT_TRUE(t.dropped());
             const auto* disconnected = t.recorder->first("disconnected");
             ASSERT_NE(disconnected, nullptr);
             EXPECT_EQ(disconnected->pass, SyncPass::NONE);
             EXPECT_EQ(disconnected->knob_6, SettingSync::UNSENT);
             EXPECT_FALSE(disconnected->keep_alive);
             EXPECT_TRUE(disconnected->can_undo);
             t.plug_in();
             ASSERT_TRUE(t.connect());
             t.expect_edit_kept();
         }},
        // A listener that opens a pair at once from the report of DISCONNECTED
        // (the automatic connection) gets a whole connection: the synchroniser's
        // end of the last one came before, and cannot cut the new pass.
        {"a listener connecting again from the drop",
         [](SessionRig& t)
         {
             ASSERT_TRUE(t.connect());
             t.pull_cable();
             t.edit_knob_6(9);
             t.plug_in();
             t.recorder->on_disconnected = [&t] { EXPECT_TRUE(t.session->open(1, 1)); };
             t.session->link().disconnect();
             ASSERT_TRUE(t.dropped());
             ASSERT_TRUE(t.idle());
             // The new connection's pass ran to its end and reported it.
             const auto& seen = t.recorder->seen;
             const auto done_after =
                 std::find_if(std::find_if(seen.begin(), seen.end(),
                                           [](const Seen& s) { return s.event == "disconnected"; }),
                              seen.end(), [](const Seen& s) { return s.event == "done"; });
             EXPECT_NE(done_after, seen.end());
             for (int slot = 0; slot < SettingId::COUNT; ++slot)
             {
                 if (slot != KNOB_6.slot())
                 {
                     EXPECT_EQ(t.session->synchroniser().state(SettingId::from_slot(slot)),
                               SettingSync::CONFIRMED)
                         << "slot " << slot;
                 }
             }
             t.expect_edit_kept();
         }},
    };
    run_each(cases);
}

// Two events that overlap: a late reply, a file opened or the ports switched in
// the middle of an operation. Neither rule may break: the user's change is never
// replaced by the controller's value unless the controller confirmed it, and
// nothing shows confirmed that the controller connected now has not confirmed.
TEST(SessionOrder, OverlappingEventsKeepTheUsersValuesAndConfirmNothingUntrue)
{
    const OrderCase cases[] = {
        // The reply to the first read-back comes after a second edit of the same
        // field: it answers the older question, and neither takes the field back
        // to the first value nor shows the setting as kept by the controller.
        {"two edits of one setting on a slow controller",
         [](SessionRig& t)
         {
             ASSERT_TRUE(t.connect());
             t.controller->set_fault(ControllerEmulator::Fault::LATE);
             const int before = t.knob_6_queries();
             t.edit_knob_6(1);
             ASSERT_TRUE(t.knob_6_asked(before));
             t.edit_knob_6(2);
             ASSERT_TRUE(t.knob_6_asked(before + 1));
             t.controller->set_fault(ControllerEmulator::Fault::NONE);
             t.controller->release_held();
             ASSERT_TRUE(pump_until([&t] { return t.knob_6_state() == SettingSync::CONFIRMED; }, PATIENCE_MS))
                 << (int)t.knob_6_state();
             EXPECT_EQ(t.knob_6_channel(), 2);
             EXPECT_EQ(t.controller->current(Kind::ANALOG, 5).channel, 1);
             EXPECT_TRUE(t.session->history().can_undo());
         }},
        // A file opened while a setting sent is waiting for its read-back: the
        // file's value equals what the controller held before the send, which
        // proves nothing now, and the late reply cannot put the old value back.
        {"a file opened while a read-back is out",
         [](SessionRig& t)
         {
             ASSERT_TRUE(t.connect());
             t.controller->set_fault(ControllerEmulator::Fault::LATE);
             t.edit_knob_6(9);
             const int before = t.knob_6_queries();
             ASSERT_TRUE(t.knob_6_asked(before));
             ASSERT_TRUE(t.session->replace_model(t.file_with_knob_6(3), "open live-set.zelta"));
             EXPECT_EQ(t.knob_6_state(), SettingSync::UNSENT);
             t.controller->set_fault(ControllerEmulator::Fault::NONE);
             const int heard = t.session->words_heard();
             t.controller->release_held();
             ASSERT_TRUE(pump_until([&] { return t.session->words_heard() > heard; }, PATIENCE_MS));
             ASSERT_TRUE(t.idle());
             EXPECT_EQ(t.knob_6_channel(), 3);
             EXPECT_EQ(t.knob_6_state(), SettingSync::UNSENT);
             EXPECT_EQ(t.controller->current(Kind::ANALOG, 5).channel, 8);
             EXPECT_EQ(t.session->history().undo_name(), "open live-set.zelta");
         }},
        // A file opened while Save to Device checks the controller's memory ends
        // the save: nothing of the file is sent or stored, and the save says it
        // did not finish.
        {"a file opened during Save to Device",
         [](SessionRig& t)
         {
             ASSERT_TRUE(t.connect());
             // What the save began with: the memory may come to hold it, never the file's.
             const auto saved = t.controller->current(Kind::ANALOG, 5);
             t.controller->set_fault(ControllerEmulator::Fault::LATE);
             t.session->commit();
             ASSERT_TRUE(pump_until([&t] { return t.session->synchroniser().pass() == SyncPass::CHECK; },
                                    PATIENCE_MS));
             const auto sent_before = t.controller->received().size();
             ASSERT_TRUE(t.session->replace_model(t.file_with_knob_6(12), "open live-set.zelta"));
             EXPECT_EQ(t.recorder->committed,
                       std::vector<CommitResult::Outcome>{CommitResult::Outcome::STOPPED});
             t.controller->set_fault(ControllerEmulator::Fault::NONE);
             const int heard = t.session->words_heard();
             t.controller->release_held();
             ASSERT_TRUE(pump_until(
                 [&]
                 {
                     return t.session->words_heard() >= heard + SettingId::COUNT &&
                            !t.session->memory_commit().running() &&
                            t.session->synchroniser().pass() == SyncPass::NONE;
                 },
                 PATIENCE_MS));
             EXPECT_EQ(t.recorder->committed.size(), 1u);
             for (size_t i = sent_before; i < t.controller->received().size(); ++i)
             {
                 const auto& m = t.controller->received()[i];
                 int index = 0;
                 MIDIAnalog analog;
                 MIDIDigital digital;
                 MIDILED led;
                 EXPECT_FALSE(SysEx::decode_analog(m, index, analog) ||
                              SysEx::decode_digital(m, index, digital) || SysEx::decode_led(m, index, led))
                     << "a setting was sent";
             }
             EXPECT_EQ(t.controller->stored(Kind::ANALOG, 5), saved);
             EXPECT_EQ(t.controller->current(Kind::ANALOG, 5).channel, 2);
             EXPECT_EQ(t.knob_6_channel(), 12);
             EXPECT_EQ(t.knob_6_state(), SettingSync::UNSENT);
         }},
        // Switching ports while connected (the built-in emulator, say) is a drop
        // and a new connection, each heard in turn; an edit waiting for its
        // read-back stays the user's, not yet on the new controller.
        {"ports switched while connected",
         [](SessionRig& t)
         {
             ASSERT_TRUE(t.connect());
             auto other = std::make_shared<VirtualMIDIPorts>();
             VirtualController demo(*other, "ZELTA");
             demo.set_current(Kind::ANALOG, 5, {6, CC_BYTE, 20, 0, 127});
             t.controller->set_fault(ControllerEmulator::Fault::LATE);
             t.edit_knob_6(9);
             ASSERT_EQ(t.knob_6_state(), SettingSync::CHECKING);
             t.recorder->seen.clear();
             t.session->use_ports(other);
             ASSERT_TRUE(t.session->open(0, 0));
             ASSERT_TRUE(t.idle());
             juce::StringArray heard;
             for (const auto& seen : t.recorder->seen)
                 if (seen.event.endsWith("connected") || seen.event == "connecting")
                     heard.add(seen.event);
             EXPECT_EQ(heard, juce::StringArray({"disconnected", "connecting", "connected"}));
             EXPECT_EQ(t.knob_6_channel(), 9);
             EXPECT_EQ(t.knob_6_state(), SettingSync::UNSENT);
             EXPECT_EQ(demo.current(Kind::ANALOG, 5).channel, 6);
             t.session->close();
         }},
    };
    run_each(cases);
}

// Sequences the random ones found: each a case of its own.
TEST(SessionOrder, SequencesTheRandomTestFound)
{
    const OrderCase cases[] = {
        // A read-back's answer that comes after Restore to Factory went out
        // tells what the controller held before it: it confirms nothing now.
        {"a read-back answered after a reset",
         [](SessionRig& t)
         {
             ASSERT_TRUE(t.connect());
             t.controller->set_reply_delay(300.0);
             const int before = t.knob_6_queries();
             t.edit_knob_6(9);
             ASSERT_TRUE(t.knob_6_asked(before));
             t.session->factory_reset();
             ASSERT_TRUE(t.idle());
             EXPECT_EQ(t.knob_6_channel(), 1);
             EXPECT_EQ(t.controller->current(Kind::ANALOG, 5).channel, 0);
             EXPECT_EQ(t.knob_6_state(), SettingSync::CONFIRMED);
         }},
    };
    run_each(cases);
}

// The first connection's record, when other events overlap it: a file opened
// during its handshake, an edit during its handshake or its read, the read cut
// short, and a controller that answers no query at all.
TEST(SessionOrder, TheFirstConnectionKeepsOneRecordWhateverComesBetween)
{
    using Fault = ControllerEmulator::Fault;
    const OrderCase cases[] = {
        // The file is the user's latest: its values stay, those the controller
        // holds otherwise are named as not on it, and one undo takes the file back.
        {"a file opened during the handshake",
         [](SessionRig& t)
         {
             t.controller->set_fault(Fault::LATE);
             ASSERT_TRUE(t.session->open(1, 1));
             const auto file = t.twelve_changes();
             ASSERT_TRUE(t.session->replace_model(file, "open live-set.zelta"));
             t.controller->set_fault(Fault::NONE);
             t.controller->release_held();
             ASSERT_TRUE(t.idle());
             EXPECT_EQ(t.session->configuration().write(), file);
             const auto* result = t.last_result();
             ASSERT_NE(result, nullptr);
             EXPECT_TRUE(result->replaced.empty());
             EXPECT_GE(result->unsent, SessionRig::FILE_CHANGES);
             for (int i = 0; i < Model::ANALOG_COUNT; ++i)
             {
                 if (SessionRig::in_file(i))
                 {
                     EXPECT_EQ(t.session->synchroniser().state({SettingKind::ANALOG, i}), SettingSync::UNSENT)
                         << i;
                 }
             }
             EXPECT_EQ(t.session->history().undo_name(), "open live-set.zelta");
         }},
        // An edit while the controller has not answered the handshake, whose
        // setting's reply is then lost: the edit stays, marked as not on the
        // controller, never unmarked and unread.
        {"an edit during the handshake whose reply is lost",
         [](SessionRig& t)
         {
             t.controller->set_fault(Fault::LATE);
             t.controller->mute(Kind::ANALOG, 5);
             ASSERT_TRUE(t.session->open(1, 1));
             t.edit_knob_6(9);
             t.controller->set_fault(Fault::NONE);
             t.controller->release_held();
             ASSERT_TRUE(t.idle());
             EXPECT_EQ(t.knob_6_channel(), 9);
             EXPECT_EQ(t.knob_6_state(), SettingSync::UNSENT);
             const auto* result = t.last_result();
             ASSERT_NE(result, nullptr);
             EXPECT_GE(result->unsent, 1);
             EXPECT_EQ(t.controller->current(Kind::ANALOG, 5).channel, 2);
         }},
        // Cut short by the user's Disconnect after ten replies: connected again,
        // the read goes on as the first connection's, and its caption and its one
        // undo cover every value of the file it replaced.
        {"a first connection cut short",
         [](SessionRig& t)
         {
             const auto file = t.twelve_changes();
             ASSERT_TRUE(t.first_ten_read(file));
             ASSERT_NE(t.session->configuration().analog(0)->midi_channel(), 16)
                 << "the read replaced nothing";
             t.session->close();
             ASSERT_TRUE(t.dropped());
             t.controller->fall_silent_after(-1);
             ASSERT_TRUE(t.connect());
             const auto* result = t.last_result();
             ASSERT_NE(result, nullptr);
             EXPECT_EQ((int)result->replaced.size(), t.differing_from(file));
             EXPECT_TRUE(t.synced_with_controller());
             EXPECT_EQ(t.session->history().undo_name(), "connect");
             ASSERT_TRUE(t.session->history().undo());
             EXPECT_EQ(t.session->configuration().write(), file);
         }},
        // An edit made while the read goes on is the user's own step after the
        // connection's: undone first, then the connection as one step.
        {"an edit during the first connection's read",
         [](SessionRig& t)
         {
             const auto file = t.twelve_changes();
             ASSERT_TRUE(t.first_ten_read(file));
             t.session->configuration().digital(3)->set_midi_channel(11);
             t.controller->fall_silent_after(-1);
             ASSERT_TRUE(t.idle());
             const auto* result = t.last_result();
             ASSERT_NE(result, nullptr);
             EXPECT_EQ((int)result->replaced.size(), t.differing_from(file) - 1);
             ASSERT_TRUE(t.session->history().undo());
             EXPECT_NE(t.session->configuration().digital(3)->midi_channel(), 11);
             EXPECT_EQ(t.session->history().undo_name(), "connect");
             ASSERT_TRUE(t.session->history().undo());
             EXPECT_EQ(t.session->configuration().write(), file);
         }},
        // A controller that answers the handshake and the pings but no query is
        // told quickly: every setting unknown, and Save to Device reaches its
        // commit without waiting for a read of one setting at a time.
        {"a controller that answers no query",
         [](SessionRig& t)
         {
             for (int i = 0; i < Model::ANALOG_COUNT; ++i)
                 t.controller->mute(Kind::ANALOG, i);
             for (int i = 0; i < Model::DIGITAL_COUNT; ++i)
             {
                 t.controller->mute(Kind::DIGITAL, i);
                 t.controller->mute(Kind::LED, i);
             }
             const double start = juce::Time::getMillisecondCounterHiRes();
             ASSERT_TRUE(t.session->open(1, 1));
             ASSERT_TRUE(pump_until([&t] { return t.last_result() != nullptr; }, PATIENCE_MS));
             std::cout << "note: a controller that answers no query is told after "
                       << juce::roundToInt(juce::Time::getMillisecondCounterHiRes() - start) << " ms"
                       << std::endl;
             EXPECT_EQ((int)t.last_result()->failed.size(), SettingId::COUNT);
             EXPECT_EQ(t.session->synchroniser().states().count(SettingSync::UNKNOWN), SettingId::COUNT);
             t.session->commit();
             ASSERT_TRUE(pump_until([&t] { return !t.recorder->committed.empty(); }, PATIENCE_MS));
             EXPECT_EQ(t.recorder->committed.front(), CommitResult::Outcome::NOT_STORED);
             EXPECT_GT(t.received(SysEx::command(SysEx::COMMIT)), 0);
         }},
    };
    run_each(cases);
}

// Load from ZELTA and Restore to Factory replace every setting the controller
// holds otherwise: what they replace is one step, undone as any step is (the
// editor's values go back to the controller and are confirmed), and done again.
TEST(SessionOrder, LoadFromZeltaAndRestoreToFactoryAreOneStepToUndo)
{
    struct Command
    {
        const char* name;
        SyncPass pass;
        const char* caption;
    };
    const Command commands[] = {
        {"Restore to Factory", SyncPass::RESET,
         "Factory settings restored on your ZELTA; Undo brings back yours"},
        {"Load from ZELTA", SyncPass::LOAD, "Your ZELTA's saved settings loaded; Undo brings back yours"},
    };
    for (const auto& command : commands)
    {
        SCOPED_TRACE(command.name);
        SessionRig t;
        ASSERT_TRUE(t.connect());
        // The user's edit, on the controller; its memory holds the factory settings.
        t.edit_knob_6(9);
        ASSERT_TRUE(pump_until([&t] { return t.synced_with_controller(); }, PATIENCE_MS));
        const auto users = t.session->configuration().write();
        const auto take = [&]
        {
            if (command.pass == SyncPass::RESET)
                t.session->factory_reset();
            else
                t.session->reload();
        };
        take();
        ASSERT_TRUE(t.idle());
        EXPECT_EQ(t.knob_6_channel(), 1);
        const auto* result = t.last_result();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->pass, command.pass);
        EXPECT_NE(std::find(result->replaced.begin(), result->replaced.end(), KNOB_6),
                  result->replaced.end());
        EXPECT_EQ(SyncTexts::done(*result).text, command.caption);
        EXPECT_EQ(t.session->history().undo_name(), command.name);

        // One undo: the editor's settings, back on the controller and confirmed there.
        ASSERT_TRUE(t.session->history().undo());
        EXPECT_EQ(t.session->configuration().write(), users);
        ASSERT_TRUE(pump_until([&t] { return t.synced_with_controller(); }, PATIENCE_MS));
        EXPECT_EQ(t.controller->current(Kind::ANALOG, 5).channel, 8);

        // Redo: the controller's values again, confirmed as every edit is.
        EXPECT_EQ(t.session->history().redo_name(), command.name);
        ASSERT_TRUE(t.session->history().redo());
        EXPECT_EQ(t.knob_6_channel(), 1);
        ASSERT_TRUE(pump_until([&t] { return t.synced_with_controller(); }, PATIENCE_MS));
        EXPECT_EQ(t.controller->current(Kind::ANALOG, 5).channel, 0);

        // The controller already holds every value of the editor (its memory
        // the factory settings too): nothing to undo, and the caption says
        // nothing of Undo. The step to redo that was there stays.
        t.session->configuration().analog(5)->set_number(20);
        ASSERT_TRUE(t.session->history().undo());
        ASSERT_TRUE(pump_until([&t] { return t.synced_with_controller(); }, PATIENCE_MS));
        const auto undo_before = t.session->history().undo_name();
        const auto redo_before = t.session->history().redo_name();
        take();
        ASSERT_TRUE(t.idle());
        ASSERT_NE(t.last_result(), nullptr);
        EXPECT_TRUE(t.last_result()->replaced.empty());
        EXPECT_FALSE(SyncTexts::done(*t.last_result()).text.contains("Undo"));
        EXPECT_EQ(t.session->history().undo_name(), undo_before);
        EXPECT_EQ(t.session->history().redo_name(), redo_before);
    }
}

// Undone while its read runs, the command's read ends: the values it replaced
// go back, and so do those it had not read yet, which the controller had reset;
// its answers arriving after the undo replace none of them. Done again, the
// command goes out again.
TEST(SessionOrder, RestoreToFactoryUndoneDuringItsRead)
{
    SessionRig t;
    ASSERT_TRUE(t.connect());
    t.edit_knob_6(9);
    ASSERT_TRUE(pump_until([&t] { return t.synced_with_controller(); }, PATIENCE_MS));
    const auto users = t.session->configuration().write();
    const auto factory = SysEx::command(SysEx::FACTORY);

    t.controller->set_fault(ControllerEmulator::Fault::LATE);
    t.session->factory_reset();
    ASSERT_TRUE(pump_until([&] { return t.received(factory) == 1; }, PATIENCE_MS));
    EXPECT_EQ(t.controller->current(Kind::ANALOG, 5).channel, 0);
    // The step is there from the command on.
    EXPECT_EQ(t.session->history().undo_name(), "Restore to Factory");
    t.recorder->results.clear();
    ASSERT_TRUE(t.session->history().undo());
    EXPECT_EQ(t.session->synchroniser().pass(), SyncPass::NONE);
    EXPECT_EQ(t.session->configuration().write(), users);
    EXPECT_EQ(t.knob_6_state(), SettingSync::CHECKING);

    // The read's answers, the controller's factory values, come after the undo.
    t.controller->set_fault(ControllerEmulator::Fault::NONE);
    const int heard = t.session->words_heard();
    t.controller->release_held();
    ASSERT_TRUE(
        pump_until([&] { return t.session->words_heard() >= heard + SettingId::COUNT; }, PATIENCE_MS));
    ASSERT_TRUE(pump_until([&t] { return t.synced_with_controller(); }, PATIENCE_MS));
    EXPECT_EQ(t.session->configuration().write(), users);
    EXPECT_EQ(t.controller->current(Kind::ANALOG, 5).channel, 8);
    // The ended read claims nothing.
    EXPECT_TRUE(t.recorder->results.empty());

    EXPECT_EQ(t.session->history().redo_name(), "Restore to Factory");
    ASSERT_TRUE(t.session->history().redo());
    EXPECT_EQ(t.received(factory), 2);
    ASSERT_TRUE(t.idle());
    EXPECT_EQ(t.knob_6_channel(), 1);
    EXPECT_TRUE(t.synced_with_controller());
    EXPECT_EQ(t.session->history().undo_name(), "Restore to Factory");

    // Again, with the factory settings in the editor already: undone during
    // its read and done again, it replaces nothing and leaves no step. The next
    // undo takes back the one before.
    t.controller->set_fault(ControllerEmulator::Fault::LATE);
    t.session->factory_reset();
    ASSERT_TRUE(pump_until([&] { return t.received(factory) == 3; }, PATIENCE_MS));
    ASSERT_TRUE(t.session->history().undo());
    t.controller->set_fault(ControllerEmulator::Fault::NONE);
    t.controller->release_held();
    ASSERT_TRUE(pump_until([&t] { return t.synced_with_controller(); }, PATIENCE_MS));
    ASSERT_TRUE(t.session->history().redo());
    ASSERT_TRUE(t.idle());
    EXPECT_FALSE(t.session->history().can_redo());
    ASSERT_TRUE(t.session->history().undo());
    EXPECT_EQ(t.session->configuration().write(), users);
}
