#include "ConnectionFixture.h"

#include "device/ReplyTimes.h"
#include "layout/ControlList.h"
#include "session/DiffTexts.h"
#include "session/SyncTexts.h"

#include <functional>
#include <map>

namespace
{
const juce::String READING = "Reading settings... ";

// Gives every control of the controller settings unlike the model's defaults,
// drawn from a seed, so that a default passed off as the controller's shows.
void scramble(ControllerEmulator& controller, juce::int64 seed)
{
    juce::Random random(seed);
    for (int slot = 0; slot < SettingId::COUNT; ++slot)
    {
        const auto id = SettingId::from_slot(slot);
        Settings s;
        s.channel = (juce::uint8)random.nextInt(16);
        s.mode = (juce::uint8)((random.nextBool() ? CC_BYTE : NOTE_BYTE) | (random.nextBool() ? FLAG : 0));
        s.number = (juce::uint8)random.nextInt(128);
        s.first = (juce::uint8)random.nextInt(128);
        s.second = (juce::uint8)random.nextInt(128);
        controller.set_current(emulator_kind(id.kind), id.index, s);
    }
}

const Control* control_of(SettingId id)
{
    const auto& layout = ControlList::get();
    return id.kind == SettingKind::ANALOG ? layout.find_analog(id.index) : layout.find_digital(id.index);
}
} // namespace

// The editor against a controller that fails in the ways slow and lossy devices do.
class Sync : public Connection
{
protected:
    Synchroniser& sync() { return main->editor_session().synchroniser(); }

    // Runs the message loop until the running pass has ended, noting whether the
    // caption showed its progress on the way.
    bool finish(int timeout_ms = 120000)
    {
        const bool ended = pump_until(
            [this]
            {
                const auto& caption = main->panel_view()->caption();
                if (caption.startsWith(READING) || caption.startsWith("Sending settings... "))
                {
                    progress_seen = progress_seen || main->panel_view()->caption_fill() < 1.0f;
                    EXPECT_TRUE(caption.endsWith(" of 83")) << caption;
                }
                return main->editor_session().link().state() == CONNECTED && sync().pass() == SyncPass::NONE;
            },
            timeout_ms);
        if (!ended)
            ADD_FAILURE() << "link state " << (int)main->editor_session().link().state() << ", pass "
                          << (int)sync().pass() << ", " << sync().done() << " of 83 done, caption \""
                          << main->panel_view()->caption() << "\"";
        return ended;
    }

    // "Send to ZELTA": the controller is read first, the question asked is the
    // one expected, and answered with Send; true once the sending has ended.
    bool send_and_confirm(const juce::String& question)
    {
        main->device_commands().send_all();
        if (!finish())
            return false;
        EXPECT_TRUE(main->device_commands().dialog()->isVisible());
        EXPECT_EQ(main->device_commands().question()->question(), question);
        if (!main->device_commands().dialog()->isVisible())
            return false;
        main->device_commands().question()->on_answer(true);
        EXPECT_FALSE(main->device_commands().dialog()->isVisible());
        return finish();
    }

    bool connect_and_finish()
    {
        main->connection_prompt().on_midi_connect(1, 1);
        return finish();
    }

    bool holds_controllers(SettingId id) const { return holds(main->editor_session().configuration(), id); }

    ControlMark mark(SettingId id) { return main->panel_view()->mark(control_of(id)); }

    // Each setting is either confirmed and what the controller holds, or marked
    // unknown on the picture; the caption counts the unknown ones. Returns them.
    std::vector<SettingId> expect_confirmed_or_unknown()
    {
        std::vector<SettingId> unknown;
        for (int slot = 0; slot < SettingId::COUNT; ++slot)
        {
            const auto id = SettingId::from_slot(slot);
            const auto state = sync().state(id);
            if (state == SettingSync::CONFIRMED)
            {
                EXPECT_TRUE(holds_controllers(id)) << "slot " << slot;
                continue;
            }
            EXPECT_EQ(state, SettingSync::UNKNOWN) << "slot " << slot;
            EXPECT_EQ(mark(id), ControlMark::UNKNOWN) << "slot " << slot;
            unknown.push_back(id);
        }
        const auto caption = main->panel_view()->caption();
        if (unknown.empty())
        {
            EXPECT_EQ(caption, "Connected!");
        }
        else
        {
            EXPECT_TRUE(caption.startsWith("Connected! " + juce::String((int)unknown.size()) +
                                           (unknown.size() == 1 ? " setting" : " settings") +
                                           " could not be read from your ZELTA: "))
                << caption;
        }
        return unknown;
    }

    bool progress_seen = false;
};

struct FaultCase
{
    const char* name;
    std::function<void(ControllerEmulator&)> apply;
    // The faults the retries always get past (the others may leave settings
    // unknown, never wrong).
    bool recovers;
    bool shows_progress;
};

class SyncFaults : public Sync, public testing::WithParamInterface<FaultCase>
{
};

TEST_P(SyncFaults, EverySettingEndsConfirmedOrMarkedUnknown)
{
    scramble(*controller, 42);
    GetParam().apply(*controller);
    ASSERT_TRUE(connect_and_finish());
    const auto unknown = expect_confirmed_or_unknown();
    if (GetParam().recovers)
    {
        EXPECT_TRUE(unknown.empty());
    }
    if (GetParam().shows_progress)
    {
        EXPECT_TRUE(progress_seen);
    }
    expect_model_in_range();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SyncFaults,
    testing::Values(
        FaultCase{"None", [](ControllerEmulator&) {}, true, false},
        FaultCase{"ThirdReplyLost", [](ControllerEmulator& c) { c.drop_reply(3); }, true, true},
        FaultCase{"FivePercentLost", [](ControllerEmulator& c) { c.drop_share(0.05, 7); }, false, true},
        FaultCase{"TwentyPercentLost", [](ControllerEmulator& c) { c.drop_share(0.2, 11); }, false, true},
        FaultCase{"SlowReplies", [](ControllerEmulator& c) { c.set_reply_delay(120.0); }, true, false},
        FaultCase{"MessagesTooCloseLost", [](ControllerEmulator& c) { c.set_sysex_gap(4.0); }, true, true},
        FaultCase{"Mixed",
                  [](ControllerEmulator& c)
                  {
                      c.drop_share(0.2, 3);
                      c.set_reply_delay(30.0);
                      c.set_sysex_gap(3.0);
                  },
                  false, true},
        // Every reply late but all of them in a fast stream (a settings reply
        // every 6 ms, as over USB full speed): the wait is learnt from how long
        // the replies took, not from the gaps between them, and the lost one is
        // asked for again and waited for long enough.
        FaultCase{"RepliesIn400msOneLost",
                  [](ControllerEmulator& c)
                  {
                      c.set_reply_delay(400.0);
                      c.set_reply_spacing(6.0);
                      c.drop_reply(20);
                  },
                  true, true},
        FaultCase{"RoundTripsOfASecondOneLost",
                  [](ControllerEmulator& c)
                  {
                      c.set_reply_delay(1000.0);
                      c.set_reply_spacing(6.0);
                      c.drop_reply(20);
                  },
                  true, true}),
    [](const testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

TEST_F(Sync, SettingsThatNeverAnswerAreMarkedAndNamed)
{
    scramble(*controller, 5);
    controller->mute(Kind::ANALOG, 3);
    controller->mute(Kind::LED, 7);
    ASSERT_TRUE(connect_and_finish());
    const auto unknown = expect_confirmed_or_unknown();
    ASSERT_EQ(unknown.size(), 2u);
    EXPECT_EQ(main->panel_view()->caption(), "Connected! 2 settings could not be read from your ZELTA: " +
                                                 SyncTexts::name({SettingKind::ANALOG, 3}) + ", " +
                                                 SyncTexts::name({SettingKind::LED, 7}));
    // The editors say so too.
    main->panel_view()->select_digital(7);
    EXPECT_EQ(main->control_panel()->led_editor()->note_text(), "NOT READ FROM ZELTA");
    EXPECT_EQ(main->control_panel()->digital_editor()->note_text(), "");

    // "Load from ZELTA" runs the same pass: the controller answers for the LED
    // now, and its changed settings come in, replacing the edit one undo away.
    controller->unmute_all();
    controller->mute(Kind::DIGITAL, 0);
    main->editor_session().configuration().analog(10)->set_number(99);
    main->device_commands().load_all();
    ASSERT_TRUE(finish());
    EXPECT_EQ(main->panel_view()->caption(), "Your ZELTA's saved settings loaded; Undo brings back yours; 1 "
                                             "setting could not be read from your ZELTA: " +
                                                 SyncTexts::name({SettingKind::DIGITAL, 0}));
    EXPECT_EQ(sync().state({SettingKind::LED, 7}), SettingSync::CONFIRMED);
    EXPECT_EQ(main->control_panel()->led_editor()->note_text(), "");
    EXPECT_TRUE(holds_controllers({SettingKind::ANALOG, 10}));
    EXPECT_EQ(mark({SettingKind::DIGITAL, 0}), ControlMark::UNKNOWN);
}

// The caption names the controls in the order the picture is read in (analog
// control 0 is Slider 1, 2 is Knob 2 and 3 is Knob 1), not in the order their
// replies went missing; so does the one after a send.
TEST_F(Sync, MissingSettingsAreNamedInThePicturesOrder)
{
    const SettingId missing[] = {
        {SettingKind::LED, 0}, {SettingKind::ANALOG, 0}, {SettingKind::ANALOG, 2}, {SettingKind::ANALOG, 3}};
    for (const auto id : missing)
        controller->mute(emulator_kind(id.kind), id.index);
    ASSERT_TRUE(connect_and_finish());
    EXPECT_EQ(main->panel_view()->caption(),
              "Connected! 4 settings could not be read from your ZELTA: KNOB 1, KNOB 2, SLIDER 1 and 1 more");
    EXPECT_TRUE(main->panel_view()->caption_failure());

    SyncResult sent;
    sent.pass = SyncPass::SEND;
    sent.failed.assign(std::begin(missing), std::end(missing));
    const auto caption = SyncTexts::done(sent);
    EXPECT_EQ(caption.text, "4 settings not confirmed by your ZELTA: KNOB 1, KNOB 2, SLIDER 1 and 1 more");
    EXPECT_TRUE(caption.failure);
}

TEST_F(Sync, AnEditIsReadBackAfterAQuietTime)
{
    ASSERT_TRUE(connect_and_finish());
    const SettingId knob{SettingKind::ANALOG, 5};
    auto* record = main->editor_session().configuration().analog(5);
    controller->clear_received();

    // Taken: confirmed by the read-back, which waits for the quiet time.
    record->set_number(20);
    record->set_number(21);
    EXPECT_EQ(sync().state(knob), SettingSync::CHECKING);
    ASSERT_TRUE(pump_until([&] { return sync().state(knob) == SettingSync::CONFIRMED; }, 10000));
    const auto& log = controller->received();
    const auto& times = controller->received_times();
    std::vector<double> queries;
    for (size_t i = 0; i < log.size(); ++i)
        if (bytes(log[i]) == std::vector<int>{0xF0, 0x00, 0x21, 0x13, 0x01, 0x08, 0x05, 0xF7})
            queries.push_back(times[i]);
    // One read-back (asked again only if a busy machine made its reply late).
    ASSERT_FALSE(queries.empty());
    EXPECT_GE(queries[0] - times[0], Synchroniser::READ_BACK_MS - 1.0);
    EXPECT_EQ(controller->current(Kind::ANALOG, 5).number, 21);

    // Refused: the model takes the controller's value, the caption names it, and the
    // mark stays until the next edit.
    controller->refuse(Kind::ANALOG, 5);
    record->set_number(30);
    ASSERT_TRUE(pump_until([&] { return sync().state(knob) == SettingSync::DIFFERS; }, 10000));
    EXPECT_EQ(record->number(), 21);
    EXPECT_EQ(main->panel_view()->caption(),
              SyncTexts::name(knob) + ": your ZELTA holds channel 3, CC 21, range 10 to 90, inverted");
    EXPECT_EQ(mark(knob), ControlMark::DIFFERS);
    main->panel_view()->select_analog(5);
    EXPECT_EQ(main->control_panel()->analog_editor()->note_text(), "ZELTA KEPT ITS VALUE");

    controller->accept_all();
    record->set_number(31);
    EXPECT_EQ(mark(knob), ControlMark::NONE);
    ASSERT_TRUE(pump_until([&] { return sync().state(knob) == SettingSync::CONFIRMED; }, 10000));
    EXPECT_EQ(controller->current(Kind::ANALOG, 5).number, 31);

    // Unanswered: the user's value is not known to be on the controller, and
    // stays marked as not yet on it.
    const SettingId button{SettingKind::DIGITAL, 6};
    controller->mute(Kind::DIGITAL, 6);
    main->editor_session().configuration().digital(6)->set_number(50);
    ASSERT_TRUE(pump_until([&] { return sync().state(button) == SettingSync::UNSENT; }, 30000));
    EXPECT_EQ(mark(button), ControlMark::UNSENT);
    EXPECT_EQ(main->editor_session().configuration().digital(6)->number(), 50);
    EXPECT_EQ(controller->current(Kind::DIGITAL, 6).number, 50);
}

TEST_F(Sync, SendToZeltaLeavesTheControllerHoldingTheModel)
{
    ASSERT_TRUE(connect_and_finish());
    // A configuration unlike the controller's, as opening a file makes it.
    Model file(nullptr);
    ASSERT_TRUE(file.read(main->editor_session().configuration().write()));
    for (int i = 0; i < Model::ANALOG_COUNT; ++i)
        file.analog(i)->set_number((i * 7 + 3) % 128);
    for (int i = 0; i < Model::DIGITAL_COUNT; ++i)
    {
        file.digital(i)->set_on_value(100 - i);
        file.led(i)->set_number(i + 40);
    }
    ASSERT_TRUE(main->editor_session().configuration().read(file.write()));
    sync().on_model_replaced();
    EXPECT_EQ(sync().states().count(SettingSync::UNSENT), SettingId::COUNT);
    const int controller_led_before = controller->current(Kind::LED, 2).number;

    controller->set_sysex_gap(3.0);
    controller->drop_reply(10);
    controller->refuse(Kind::LED, 2);
    ASSERT_TRUE(send_and_confirm("83 settings on 59 controls will change"));
    EXPECT_TRUE(progress_seen);

    const SettingId refused{SettingKind::LED, 2};
    for (int slot = 0; slot < SettingId::COUNT; ++slot)
    {
        const auto id = SettingId::from_slot(slot);
        if (id == refused)
            continue;
        EXPECT_EQ(sync().state(id), SettingSync::CONFIRMED) << slot;
        EXPECT_TRUE(holds_controllers(id)) << slot;
    }
    EXPECT_EQ(main->panel_view()->caption(),
              "1 setting not confirmed by your ZELTA: " + SyncTexts::name(refused));
    EXPECT_EQ(sync().state(refused), SettingSync::UNSENT);
    EXPECT_EQ(main->editor_session().configuration().led(2)->number(), 42);
    EXPECT_EQ(mark({SettingKind::DIGITAL, 2}), ControlMark::UNSENT);

    // Without the fault every setting goes; only the refused one was different.
    controller->accept_all();
    ASSERT_TRUE(send_and_confirm("1 setting on 1 control will change"));
    EXPECT_EQ(main->device_commands().question()->shown(),
              juce::StringArray(DiffTexts::name(refused) + ": control ID 42 in the editor, " +
                                juce::String(controller_led_before) + " on your ZELTA"));
    EXPECT_EQ(main->panel_view()->caption(), "All 83 settings sent and confirmed");
    EXPECT_EQ(controller->current(Kind::LED, 2).number, 42);

    // Nothing differs: nothing is asked and nothing sent.
    controller->clear_received();
    main->device_commands().send_all();
    ASSERT_TRUE(finish());
    EXPECT_FALSE(main->device_commands().dialog()->isVisible());
    EXPECT_EQ(main->panel_view()->caption(), "Your ZELTA already holds every setting; nothing was sent");
    for (const auto& m : controller->received())
    {
        if (m.isSysEx() && m.getSysExDataSize() > 4)
        {
            EXPECT_FALSE(juce::Array<int>({0x05, 0x07, 0x09}).contains(m.getSysExData()[4]))
                << "settings sent";
        }
    }
}

// A controller that answers late, and loses a reply while "Send to ZELTA" reads it
// first, is sent each setting once: no setting goes again because its reply was
// only slow. (A second's round trip is read in the fault table above: sending all
// 83 settings at that pace would take a minute and a half.)
TEST_F(Sync, ASlowControllerIsSentEachSettingOnce)
{
    controller->set_reply_delay(400.0);
    controller->set_reply_spacing(6.0);
    ASSERT_TRUE(connect_and_finish());
    ASSERT_TRUE(expect_confirmed_or_unknown().empty());
    Model file(nullptr);
    ASSERT_TRUE(file.read(main->editor_session().configuration().write()));
    for (int i = 0; i < 4; ++i)
        file.analog(i)->set_number((file.analog(i)->number() + 1) % 128);
    file.led(10)->set_number((file.led(10)->number() + 1) % 128);
    ASSERT_TRUE(main->editor_session().configuration().read(file.write()));
    sync().on_model_replaced();

    controller->clear_received();
    controller->drop_reply(5);
    ASSERT_TRUE(send_and_confirm("5 settings on 5 controls will change"));
    EXPECT_EQ(main->panel_view()->caption(), "All 83 settings sent and confirmed");
    for (int slot = 0; slot < SettingId::COUNT; ++slot)
    {
        const auto id = SettingId::from_slot(slot);
        EXPECT_EQ(sync().state(id), SettingSync::CONFIRMED) << slot;
        EXPECT_TRUE(holds_controllers(id)) << slot;
    }
    // Settings messages by command (05 button, 07 analog, 09 LED) and index.
    std::map<std::pair<int, int>, int> sent;
    for (const auto& m : controller->received())
        if (m.isSysEx() && m.getSysExDataSize() > 5 &&
            juce::Array<int>({0x05, 0x07, 0x09}).contains(m.getSysExData()[4]))
            ++sent[{m.getSysExData()[4], m.getSysExData()[5]}];
    EXPECT_EQ(sent.size(), (size_t)SettingId::COUNT);
    for (const auto& [setting, times] : sent)
        EXPECT_EQ(times, 1) << "command " << setting.first << ", index " << setting.second;
}

// The read-back of an edit is asked for again when its reply is late, and a reply
// that comes after the later askings may answer the first: the wait learnt from
// it covers that whole round trip.
TEST_F(Sync, AReplyToAnEarlierAskingIsWaitedForItsWholeRoundTrip)
{
    ASSERT_TRUE(connect_and_finish());
    const SettingId knob{SettingKind::ANALOG, 5};
    const std::vector<int> query{0xF0, 0x00, 0x21, 0x13, 0x01, 0x08, 0x05, 0xF7};
    controller->clear_received();
    controller->set_fault(Fault::LATE);
    main->editor_session().configuration().analog(5)->set_number(20);
    std::vector<double> asked;
    ASSERT_TRUE(pump_until(
        [&]
        {
            asked.clear();
            for (size_t i = 0; i < controller->received().size(); ++i)
                if (bytes(controller->received()[i]) == query)
                    asked.push_back(controller->received_times()[i]);
            return asked.size() >= (size_t)Synchroniser::ATTEMPTS;
        },
        30000));
    const double released = juce::Time::getMillisecondCounterHiRes();
    controller->set_fault(Fault::NONE);
    controller->release_held();
    ASSERT_TRUE(pump_until([&] { return sync().state(knob) == SettingSync::CONFIRMED; }, 10000));
    EXPECT_GE(sync().reply_timeout(), released - asked[0]);
}

TEST(ReplyTimes, TimeoutFollowsTheSlowestRecentReply)
{
    struct Case
    {
        std::vector<double> samples;
        double timeout;
    };
    const Case cases[] = {
        {{}, ReplyTimes::FIRST_TIMEOUT_MS},
        {{2.0, 5.0}, ReplyTimes::MIN_TIMEOUT_MS},
        {{40.0, 200.0, 10.0}, 600.0},
        {{5000.0}, ReplyTimes::MAX_TIMEOUT_MS},
        // Only the last sixteen count.
        {{500.0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 50.0}, 150.0},
    };
    for (const auto& c : cases)
    {
        ReplyTimes times;
        for (double s : c.samples)
            times.add(s);
        EXPECT_DOUBLE_EQ(times.timeout(), c.timeout) << c.samples.size();
    }
}

// A reply after a setting was asked more than once may answer any of the askings:
// it took at least the time since the last and at most the time since the first.
TEST(ReplyTimes, AReplyToOneOfSeveralAskingsIsWaitedForAsLongAsItMayHaveTaken)
{
    struct Sample
    {
        double least;
        double most;
    };
    struct Case
    {
        std::vector<Sample> samples;
        double timeout;
    };
    const Case cases[] = {
        // Known: three times the round trip, as for a reply to a single asking.
        {{{150.0, 150.0}}, 450.0},
        // Just after the second asking: no shorter than the time since the first,
        // with the margin the shorter round trip calls for.
        {{{10.0, 400.0}}, 420.0},
        {{{300.0, 410.0}}, 1010.0},
        {{{500.0, 3000.0}}, ReplyTimes::MAX_TIMEOUT_MS},
        {{{1.0, 20.0}}, ReplyTimes::MIN_TIMEOUT_MS},
        // Until a reply to a single asking shows the pace again, however many
        // come after more than one asking; the shortest count as round trips.
        {{{2.0, 2.0}, {3.0, 113.0}}, 119.0},
        {{{2.0, 2.0}, {3.0, 113.0}, {5.0, 131.0}}, 141.0},
        {{{3.0, 113.0}, {2.0, 2.0}}, ReplyTimes::MIN_TIMEOUT_MS},
        {{{300.0, 410.0}, {2.0, 2.0}}, 900.0},
        // A controller as slow as the late reply was keeps the wait long.
        {{{10.0, 400.0}, {400.0, 400.0}}, 1200.0},
    };
    for (const auto& c : cases)
    {
        ReplyTimes times;
        for (const auto& s : c.samples)
            times.add(s.least, s.most);
        EXPECT_DOUBLE_EQ(times.timeout(), c.timeout)
            << c.samples.size() << " from " << c.samples.front().most;
    }
}

// An answer that waited behind others is waited for as long as it took until an
// answer whose round trip is known shows the pace.
TEST(ReplyTimes, AnAnswerQueuedBehindOthersIsWaitedForUntilTheNextKnownOne)
{
    ReplyTimes times;
    times.add(400.0);
    times.add_queued(900.0);
    EXPECT_DOUBLE_EQ(times.timeout(), 1200.0);
    times.add_queued(1500.0);
    EXPECT_DOUBLE_EQ(times.timeout(), 1500.0);
    times.add(5.0);
    EXPECT_DOUBLE_EQ(times.timeout(), 1200.0);

    ReplyTimes streamed;
    streamed.add(5.0);
    streamed.add_queued(500.0);
    EXPECT_DOUBLE_EQ(streamed.timeout(), 500.0);
    streamed.add(5.0);
    EXPECT_DOUBLE_EQ(streamed.timeout(), ReplyTimes::MIN_TIMEOUT_MS);
}
