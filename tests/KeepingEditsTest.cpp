#include "ConnectionFixture.h"
#include "ScratchFolder.h"

#include "app/FileDialog.h"
#include "chrome/Commands.h"
#include "layout/ControlList.h"

#include <functional>

// The user's settings against a controller that comes and goes: a change of the
// user's is never replaced by the controller's value unless the controller
// confirmed it or the user asked for the controller's, and nothing shows as
// confirmed unless the controller connected now confirmed it.
namespace
{
// A generous ceiling: the machine may be busy.
constexpr int PATIENCE_MS = 30000;

const SettingId KNOB_6{SettingKind::ANALOG, 5};

class KeepingEdits : public Connection
{
public:
    Synchroniser& sync() { return main->editor_session().synchroniser(); }
    const juce::String& caption() { return main->panel_view()->caption(); }
    ControlMark mark(SettingId id)
    {
        const auto& layout = ControlList::get();
        return main->panel_view()->mark(id.kind == SettingKind::ANALOG ? layout.find_analog(id.index)
                                                                       : layout.find_digital(id.index));
    }

    bool idle()
    {
        return pump_until(
            [this]
            { return main->editor_session().link().state() == CONNECTED && sync().pass() == SyncPass::NONE; },
            PATIENCE_MS);
    }

    bool connect_by_hand()
    {
        main->connection_prompt().on_midi_connect(1, 1);
        return idle();
    }

    // The cable is pulled: nothing reaches the controller or comes from it, and
    // the keep-alive drops the link. Plugged back in, it holds what it held.
    void pull_cable()
    {
        held = controller->current(Kind::ANALOG, 5);
        controller.reset();
    }
    void plug_back()
    {
        plug_in();
        controller->set_current(Kind::ANALOG, 5, held);
    }
    Settings held;
    bool dropped()
    {
        return pump_until([this] { return prompt_shown(); }, PATIENCE_MS);
    }

    // Copies into the model what the controller holds now, through a connection
    // of a throwaway editor.
    void controller_settings(Model& into)
    {
        auto other = std::make_unique<MainComponent>(ports);
        other->connection_prompt().on_midi_connect(1, 1);
        ASSERT_TRUE(pump_until(
            [&]
            {
                return other->editor_session().link().state() == CONNECTED &&
                       other->editor_session().synchroniser().pass() == SyncPass::NONE;
            },
            PATIENCE_MS));
        ASSERT_TRUE(into.read(other->editor_session().configuration().write()));
    }

    // Opens the configuration text through the File menu's Open, as the user does.
    void open(const juce::String& text, const juce::String& name = "live-set.zelta")
    {
        const auto file = folder.getChildFile(name);
        ASSERT_TRUE(file.replaceWithText(text));
        main->file_commands().set_dialog(std::make_unique<OneFile>(file));
        main->perform(juce::ApplicationCommandTarget::InvocationInfo(OPEN_COMMAND));
    }

    int settings_messages_received() const
    {
        int n = 0;
        for (const auto& m : controller->received())
        {
            const auto b = bytes(m);
            if (b.size() > 7 && (b[5] == 0x05 || b[5] == 0x07 || b[5] == 0x09))
                ++n;
        }
        return n;
    }

    ScratchFolder scratch{"zelta-keeping"};
    juce::File folder = scratch.folder();
};
} // namespace

// However the controller fails to confirm a change of the user's (its read-back
// unanswered as the cable is pulled, the comparing read of Send to ZELTA cut by
// the link going down, or a reply lost three times and the send cancelled), the
// change stays the user's, marked "not yet on ZELTA", through the reconnection,
// and the undo history keeps it.
TEST_F(KeepingEdits, AChangeTheControllerDidNotConfirmSurvivesTheReconnection)
{
    struct Case
    {
        const char* what;
        std::function<void(KeepingEdits&)> fail;
    };
    const Case cases[] = {
        {"read-back unanswered as the cable is pulled",
         [](KeepingEdits& t)
         {
             t.pull_cable();
             t.main->editor_session().configuration().analog(5)->set_number(3);
             // Unanswered, the change stays unsent rather than unknown.
             ASSERT_TRUE(
                 pump_until([&] { return t.sync().state(KNOB_6) != SettingSync::CHECKING; }, PATIENCE_MS));
             EXPECT_EQ(t.sync().state(KNOB_6), SettingSync::UNSENT);
             ASSERT_TRUE(t.dropped());
         }},
        {"comparing read cut short by the link going down",
         [](KeepingEdits& t)
         {
             t.pull_cable();
             ASSERT_TRUE(t.dropped());
             t.main->editor_session().configuration().analog(5)->set_number(3);
             t.plug_back();
             ASSERT_TRUE(t.connect_by_hand());
             ASSERT_EQ(t.sync().state(KNOB_6), SettingSync::UNSENT);
             t.pull_cable();
             t.main->device_commands().send_all();
             ASSERT_EQ(t.sync().pass(), SyncPass::COMPARE);
             // The mark stays while the controller is read.
             EXPECT_EQ(t.mark(KNOB_6), ControlMark::UNSENT);
             ASSERT_TRUE(t.dropped());
         }},
        {"reply lost three times, the send cancelled",
         [](KeepingEdits& t)
         {
             t.pull_cable();
             ASSERT_TRUE(t.dropped());
             t.main->editor_session().configuration().analog(5)->set_number(3);
             t.plug_back();
             ASSERT_TRUE(t.connect_by_hand());
             t.controller->mute(Kind::ANALOG, 5);
             t.main->device_commands().send_all();
             ASSERT_TRUE(t.idle());
             ASSERT_TRUE(t.main->device_commands().dialog()->isVisible());
             t.main->device_commands().question()->on_answer(false);
             EXPECT_EQ(t.sync().state(KNOB_6), SettingSync::UNSENT);
             t.pull_cable();
             ASSERT_TRUE(t.dropped());
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        main = std::make_unique<MainComponent>(ports);
        controller.reset();
        plug_in();
        ASSERT_TRUE(connect_by_hand());
        ASSERT_TRUE(synced());

        c.fail(*this);
        if (HasFatalFailure())
            return;

        plug_back();
        ASSERT_TRUE(connect_by_hand());
        EXPECT_EQ(main->editor_session().configuration().analog(5)->number(), 3);
        EXPECT_EQ(controller->current(Kind::ANALOG, 5).number, 74);
        EXPECT_EQ(sync().state(KNOB_6), SettingSync::UNSENT);
        EXPECT_EQ(mark(KNOB_6), ControlMark::UNSENT);
        EXPECT_TRUE(main->editor_session().history().can_undo());
        EXPECT_TRUE(caption().contains("1 setting you changed is not yet on your ZELTA")) << caption();
    }
}

// The first connection of the run makes the controller's settings win, as it
// always did, but settings the user brought in before it do not vanish without a
// word: the caption counts them and one undo step brings them back, sent to the
// controller. The start-up defaults are replaced without a word.
TEST_F(KeepingEdits, TheFirstConnectionSaysWhatItReplacedAndUndoBringsItBack)
{
    struct Case
    {
        const char* what;
        std::function<void(KeepingEdits&)> bring_in;
        std::vector<SettingId> brought; // the settings the user brought in
        const char* source;             // null: nothing brought in
    };
    std::vector<SettingId> all;
    for (int slot = 0; slot < SettingId::COUNT; ++slot)
        all.push_back(SettingId::from_slot(slot));
    const Case cases[] = {
        {"nothing brought in", [](KeepingEdits&) {}, {}, nullptr},
        {"one field edited",
         [](KeepingEdits& t) { t.main->editor_session().configuration().analog(5)->set_number(3); },
         {KNOB_6},
         "yours"},
        {"a file opened",
         [](KeepingEdits& t)
         {
             // The controller's settings, but for twelve knobs' numbers.
             Model file(nullptr);
             t.controller_settings(file);
             for (int i = 0; i < 12; ++i)
                 file.analog(i)->set_number(100 + i);
             t.open(file.write());
         },
         all, "live-set.zelta's"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        main = std::make_unique<MainComponent>(ports);
        c.bring_in(*this);
        Model before(nullptr);
        ASSERT_TRUE(before.read(main->editor_session().configuration().write()));
        int differing = 0;
        for (const auto id : c.brought)
            differing += holds(before, id) ? 0 : 1;

        ASSERT_TRUE(connect_by_hand());
        EXPECT_TRUE(synced());
        if (c.source == nullptr)
        {
            EXPECT_EQ(caption(), "Connected!");
            EXPECT_FALSE(main->editor_session().history().can_undo());
            continue;
        }
        EXPECT_EQ(differing, c.brought.size() == 1 ? 1 : 12);
        EXPECT_EQ(caption(), "Connected! Your ZELTA's settings replaced " + juce::String(differing) + " of " +
                                 c.source + "; Undo brings them back");
        ASSERT_TRUE(main->editor_session().history().can_undo());
        EXPECT_EQ(main->editor_session().history().undo_name(), "connect");

        // One undo: the model holds what the user brought in, and so, once it is
        // sent and read back, does the controller.
        ASSERT_TRUE(main->edit_commands().undo());
        for (const auto id : c.brought)
            EXPECT_TRUE(SettingValues::of(main->editor_session().configuration(), id) ==
                        SettingValues::of(before, id))
                << "slot " << id.slot();
        EXPECT_FALSE(main->editor_session().history().can_undo());
        ASSERT_TRUE(pump_until(
            [this] { return synced() && sync().states().count(SettingSync::CONFIRMED) == SettingId::COUNT; },
            PATIENCE_MS));
    }
}

// While no controller is connected nothing is confirmed: a file opened after
// disconnecting is not on any controller, though it holds what the last one held.
TEST_F(KeepingEdits, NothingIsConfirmedWhileDisconnected)
{
    ASSERT_TRUE(connect_by_hand());
    const auto last_held = main->editor_session().configuration().write();
    main->connection_prompt().disconnect();
    ASSERT_TRUE(pump_until([this] { return prompt_shown(); }, PATIENCE_MS));
    EXPECT_EQ(sync().states().count(SettingSync::CONFIRMED), 0);

    open(last_held);
    EXPECT_EQ(sync().states().count(SettingSync::CONFIRMED), 0);
    EXPECT_EQ(sync().states().count(SettingSync::UNSENT), SettingId::COUNT);

    // Connected again, the controller confirms them.
    ASSERT_TRUE(connect_by_hand());
    EXPECT_EQ(sync().states().count(SettingSync::CONFIRMED), SettingId::COUNT);
}

// Opening a file, loading from the controller or resetting it ends a send under
// way: nothing more of the model is sent, and the caption of an opened file
// counts what the send did not get confirmed.
TEST_F(KeepingEdits, ReplacingTheModelEndsASendUnderWay)
{
    struct Case
    {
        const char* what;
        std::function<void(KeepingEdits&)> replace;
        std::function<void(KeepingEdits&)> check; // once everything has settled
    };
    const Case cases[] = {
        {"a file opened",
         [](KeepingEdits& t)
         {
             Model other(nullptr);
             for (int i = 0; i < Model::ANALOG_COUNT; ++i)
                 other.analog(i)->set_number(i);
             t.controller->clear_received();
             t.open(other.write(), "other.zelta");
             EXPECT_TRUE(t.caption().startsWith("Sending stopped: ")) << t.caption();
             EXPECT_TRUE(t.caption().contains(" not confirmed by your ZELTA: ")) << t.caption();
             EXPECT_TRUE(t.caption().contains("The configuration file was loaded successfully"))
                 << t.caption();
         },
         [](KeepingEdits& t)
         {
             // Opening sends nothing: none of the new file's settings went out.
             EXPECT_EQ(t.settings_messages_received(), 0);
             EXPECT_EQ(t.sync().states().count(SettingSync::CONFIRMED) +
                           t.sync().states().count(SettingSync::UNSENT),
                       SettingId::COUNT);
         }},
        {"Load from ZELTA", [](KeepingEdits& t) { t.main->device_commands().load_all(); },
         [](KeepingEdits& t) { EXPECT_TRUE(t.synced()); }},
        {"Reset to default", [](KeepingEdits& t) { t.main->device_commands().set_factory(); },
         [](KeepingEdits& t) { EXPECT_TRUE(t.synced()); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        main = std::make_unique<MainComponent>(ports);
        controller->set_reply_delay(0.0);
        ASSERT_TRUE(connect_by_hand());
        // Settings unlike the controller's, sent to a controller that answers slowly.
        Model mine(nullptr);
        for (int i = 0; i < Model::DIGITAL_COUNT; ++i)
            mine.digital(i)->set_number(100 - i);
        for (int i = 0; i < Model::ANALOG_COUNT; ++i)
            mine.analog(i)->set_number(120 - i);
        open(mine.write(), "mine.zelta");
        controller->set_reply_delay(20.0);
        main->device_commands().send_all();
        ASSERT_TRUE(
            pump_until([this] { return main->device_commands().dialog()->isVisible(); }, PATIENCE_MS));
        main->device_commands().question()->on_answer(true);
        ASSERT_TRUE(pump_until([this] { return sync().pass() == SyncPass::SEND && sync().done() >= 3; },
                               PATIENCE_MS));

        c.replace(*this);
        EXPECT_NE(sync().pass(), SyncPass::SEND);
        EXPECT_FALSE(caption().startsWith("All 83 settings sent and confirmed")) << caption();
        ASSERT_TRUE(pump_until(
            [this] { return sync().pass() == SyncPass::NONE && !controller->has_delayed(); }, PATIENCE_MS));
        c.check(*this);
        controller->set_reply_delay(0.0);
    }
}
