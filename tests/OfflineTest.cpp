#include "ConnectionFixture.h"
#include "DemoController.h"
#include "ScratchFolder.h"

#include "chrome/Commands.h"
#include "layout/ControlGroups.h"
#include "layout/ControlList.h"
#include "model/SettingValues.h"

#include <functional>

// The editor without a controller: the connect prompt put aside to edit, what
// the prompt says when there is nothing to connect to, and the built-in
// emulator as a whole demo (one controller for the run, and its performance).
namespace
{
// A generous ceiling: the machine may be busy.
constexpr int PATIENCE_MS = 30000;

const SettingId KNOB_6{SettingKind::ANALOG, 5};

// Ports of a computer whose MIDI system does not run: nothing is listed.
struct NoMIDISystem : VirtualMIDIPorts
{
    juce::String unavailable() const override
    {
        return "this computer has no MIDI system running (the ALSA sequencer is not loaded)";
    }
};

class Offline : public Connection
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
    void perform(juce::CommandID id) { main->perform(juce::ApplicationCommandTarget::InvocationInfo(id)); }

    // The prompt's button, clicked as the pointer does (the click comes later).
    bool click(juce::TextButton& button)
    {
        EXPECT_TRUE(button.isShowing()) << button.getButtonText();
        button.triggerClick();
        return pump_until([&] { return !prompt_shown(); }, PATIENCE_MS);
    }

    // The editor, started while the controller is not plugged in, finds it by
    // itself once it is.
    void start_unplugged()
    {
        controller.reset();
        main = std::make_unique<MainComponent>(ports);
        main->enable_auto_connect(std::make_unique<PortMemory>());
        window = show_window();
    }

    bool at_rest()
    {
        return pump_until(
            [this]
            { return main->editor_session().link().state() == CONNECTED && sync().pass() == SyncPass::NONE; },
            PATIENCE_MS);
    }

    std::unique_ptr<Host> window;
    ScratchFolder scratch{"zelta-offline"};
    juce::File folder = scratch.folder();
};
} // namespace

// "EDIT WITHOUT A ZELTA" puts the prompt aside: what the user brings in is
// marked "not yet on ZELTA" (the settings' states, the picture's marks, the
// editor's note), and when the controller appears the automatic connection
// connects as the first connection of the run always does: the controller's
// settings win, the caption counts what they replaced, and one undo ("connect")
// brings it back and sends it, after which the controller holds all of it.
TEST_F(Offline, EditingWithoutAZeltaThenConnectingReplacesWhatWasBroughtInOneUndoAway)
{
    struct Case
    {
        const char* what;
        std::function<void(Offline&)> bring_in;
        std::vector<SettingId> brought; // marked as not on the controller before it connects
        const char* source;             // the caption's; null: nothing replaced
    };
    std::vector<SettingId> all;
    for (int slot = 0; slot < SettingId::COUNT; ++slot)
        all.push_back(SettingId::from_slot(slot));
    const SettingId button_3{SettingKind::DIGITAL, 2};
    const Case cases[] = {
        {"nothing edited", [](Offline&) {}, {}, nullptr},
        {"edits",
         [](Offline& t)
         {
             t.main->editor_session().configuration().analog(5)->set_number(3);
             t.main->editor_session().configuration().digital(2)->set_midi_channel(9);
         },
         {KNOB_6, button_3},
         "yours"},
        {"a file opened",
         [](Offline& t)
         {
             // The start-up settings but for three knobs' numbers and channels.
             Model file(nullptr);
             for (int i = 0; i < 3; ++i)
             {
                 file.analog(i)->set_number(100 + i);
                 file.analog(i)->set_midi_channel(16);
             }
             const auto path = t.folder.getChildFile("live-set.zelta");
             ASSERT_TRUE(path.replaceWithText(file.write()));
             t.main->file_commands().set_dialog(std::make_unique<OneFile>(path));
             t.perform(OPEN_COMMAND);
         },
         all, "live-set.zelta's"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        start_unplugged();
        ASSERT_TRUE(prompt_shown());
        ASSERT_TRUE(click(main->connection_prompt().choices()->edit_button()));
        EXPECT_EQ(caption(), "Editing without a ZELTA: yours connects by itself when plugged in");
        EXPECT_EQ(main->editor_session().link().state(), DISCONNECTED);

        c.bring_in(*this);
        EXPECT_EQ(sync().states().count(SettingSync::UNSENT), (int)c.brought.size());
        for (const auto id : c.brought)
        {
            EXPECT_EQ(sync().state(id), SettingSync::UNSENT) << "slot " << id.slot();
            EXPECT_EQ(mark(id), ControlMark::UNSENT) << "slot " << id.slot();
        }
        Model before(nullptr);
        ASSERT_TRUE(before.read(main->editor_session().configuration().write()));

        // The controller is plugged in: found by itself, the prompt stays away.
        plug_in();
        int differing = 0;
        for (const auto id : c.brought)
            differing += holds(before, id) ? 0 : 1;
        ASSERT_TRUE(at_rest());
        EXPECT_FALSE(prompt_shown());
        EXPECT_TRUE(synced());
        EXPECT_EQ(sync().states().count(SettingSync::CONFIRMED), SettingId::COUNT);
        if (c.source == nullptr)
        {
            EXPECT_EQ(caption(), "Connected! Found your ZELTA by itself");
            EXPECT_FALSE(main->editor_session().history().can_undo());
            continue;
        }
        EXPECT_EQ(caption(), "Connected! Found your ZELTA by itself; Your ZELTA's settings replaced " +
                                 juce::String(differing) + " of " + c.source + "; Undo brings them back");
        ASSERT_TRUE(main->editor_session().history().can_undo());
        EXPECT_EQ(main->editor_session().history().undo_name(), "connect");

        ASSERT_TRUE(main->edit_commands().undo());
        for (const auto id : c.brought)
            EXPECT_TRUE(SettingValues::of(main->editor_session().configuration(), id) ==
                        SettingValues::of(before, id))
                << "slot " << id.slot();
        ASSERT_TRUE(pump_until(
            [this] { return synced() && sync().states().count(SettingSync::CONFIRMED) == SettingId::COUNT; },
            PATIENCE_MS));
    }
}

// Without a controller every way of changing the configuration works, each a
// step to undo, and what it changed is marked as not on the controller.
TEST_F(Offline, CopyPasteBulkEditsAndUndoWorkWithoutAController)
{
    start_unplugged();
    ASSERT_TRUE(click(main->connection_prompt().choices()->edit_button()));
    const auto& layout = ControlList::get();
    auto& model = main->editor_session().configuration();
    auto& edits = main->edit_commands();
    const SettingId knob_1{SettingKind::ANALOG, 3};

    model.analog(5)->set_midi_channel(7);
    edits.copy(layout.find_analog(5));
    edits.paste(layout.find_analog(3));
    EXPECT_EQ(model.analog(3)->midi_channel(), 7);
    EXPECT_EQ(sync().state(knob_1), SettingSync::UNSENT);
    EXPECT_EQ(mark(knob_1), ControlMark::UNSENT);

    edits.set_group_channel(ControlGroup::BUTTONS, 10);
    for (int i = 0; i < Model::DIGITAL_COUNT; ++i)
    {
        EXPECT_EQ(model.digital(i)->midi_channel(), 10) << "button " << i;
        EXPECT_EQ(sync().state({SettingKind::DIGITAL, i}), SettingSync::UNSENT) << "button " << i;
    }

    // Undo takes back the bulk edit, then the paste; the values stay the
    // user's, not on any controller.
    ASSERT_TRUE(edits.undo());
    EXPECT_EQ(model.digital(0)->midi_channel(), 1);
    ASSERT_TRUE(edits.undo());
    EXPECT_EQ(model.analog(3)->midi_channel(), 1);
    EXPECT_EQ(sync().state(knob_1), SettingSync::UNSENT);
    EXPECT_EQ(main->editor_session().link().state(), DISCONNECTED);
    EXPECT_FALSE(prompt_shown());
}

// Put aside, the prompt stays away while nothing connects (an attempt of the
// automatic connection that gets no answer included) and comes back with
// "Device → Connect..."; a controller that connected and is lost brings it back
// by itself, as always.
TEST_F(Offline, ThePromptPutAsideComesBackOnConnectOrWhenAControllerIsLost)
{
    start_unplugged();
    ASSERT_TRUE(click(main->connection_prompt().choices()->edit_button()));
    EXPECT_TRUE(main->connection_prompt().put_aside());

    // A device that does not answer: the attempt is given up, the prompt stays away.
    plug_in();
    controller->set_fault(Fault::SILENT);
    ASSERT_TRUE(
        pump_until([this] { return main->editor_session().link().state() == CONNECTING; }, PATIENCE_MS));
    ASSERT_TRUE(
        pump_until([this] { return main->editor_session().link().state() == DISCONNECTED; }, PATIENCE_MS));
    pump(50);
    EXPECT_FALSE(prompt_shown());

    perform(CONNECT_COMMAND);
    EXPECT_TRUE(prompt_shown());
    EXPECT_FALSE(main->connection_prompt().put_aside());
    EXPECT_EQ(main->connection_prompt().port_chooser()->chosen_input(), "Midi Through");

    // Aside again, then connected by hand and lost: the prompt is back.
    ASSERT_TRUE(click(main->connection_prompt().choices()->edit_button()));
    controller->set_fault(Fault::NONE);
    main->connection_prompt().on_midi_connect(1, 1);
    ASSERT_TRUE(at_rest());
    controller.reset();
    EXPECT_TRUE(pump_until([this] { return prompt_shown(); }, PATIENCE_MS));

    // After the user's own Disconnect nothing connects by itself, and the
    // caption says how to connect instead.
    plug_in();
    ASSERT_TRUE(at_rest());
    perform(DISCONNECT_COMMAND);
    ASSERT_TRUE(pump_until([this] { return prompt_shown(); }, PATIENCE_MS));
    ASSERT_TRUE(click(main->connection_prompt().choices()->edit_button()));
    EXPECT_EQ(caption(), "Editing without a ZELTA: Device menu, Connect... to connect one");
    pump(2 * AutoConnector::POLL_MS);
    EXPECT_EQ(main->editor_session().link().state(), DISCONNECTED);
}

// With no port listed, the prompt says so and shows both ways on; without a MIDI
// system at all it says that, in the words zelta-cli uses. Ports listed: no line.
TEST_F(Offline, ThePromptSaysWhenThereIsNoPortAndShowsBothWaysOn)
{
    struct Case
    {
        const char* what;
        std::shared_ptr<VirtualMIDIPorts> ports;
        const char* message;
    };
    auto listed = std::make_shared<VirtualMIDIPorts>();
    listed->add_device("Midi Through", [](const juce::MidiMessage&) {});
    const Case cases[] = {
        {"no port", std::make_shared<VirtualMIDIPorts>(), ConnectionPrompt::NO_PORTS},
        {"no MIDI system", std::make_shared<NoMIDISystem>(),
         "This computer has no MIDI system running (the ALSA sequencer is not loaded)"},
        {"a port listed", listed, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        main = std::make_unique<MainComponent>(c.ports);
        main->connection_prompt().set_demo(&DemoController::make);
        window = show_window();
        auto& choices = *main->connection_prompt().choices();
        EXPECT_EQ(choices.message(), c.message);
        EXPECT_TRUE(choices.edit_button().isShowing());
        EXPECT_TRUE(choices.try_button().isShowing());
        // Everything fits on the prompt's card, inside the window.
        EXPECT_TRUE(main->getLocalBounds().contains(choices.getBoundsInParent()));
        for (auto* child : choices.getChildren())
        {
            if (child->isVisible())
            {
                EXPECT_TRUE(choices.getLocalBounds().contains(child->getBounds())) << child->getName();
            }
        }

        // TRY WITHOUT A ZELTA connects to the built-in emulator.
        if (c.ports == listed)
        {
            ASSERT_TRUE(click(choices.try_button()));
            ASSERT_TRUE(at_rest());
            EXPECT_TRUE(main->connection_prompt().in_demo());
        }
    }
}

// The built-in emulator is one controller for the whole run: what Save to
// Device stored is there after a disconnect and a new try, and Restore Device
// brings it back over an edit, as the controller's memory does.
TEST_F(Offline, TheBuiltInEmulatorKeepsItsMemoryForTheWholeRun)
{
    main->connection_prompt().set_demo(&DemoController::make);
    auto& knob = *main->editor_session().configuration().analog(5);
    main->connection_prompt().try_demo();
    ASSERT_TRUE(at_rest());
    knob.set_number(42);
    ASSERT_TRUE(pump_until([this] { return sync().state(KNOB_6) == SettingSync::CONFIRMED; }, PATIENCE_MS));
    std::optional<CommitResult> committed;
    struct Committed : SessionListener
    {
        std::optional<CommitResult>& result;
        explicit Committed(std::optional<CommitResult>& r) : result(r) {}
        void on_committed(const CommitResult& r) override { result = r; }
    } listener(committed);
    main->editor_session().add_listener(&listener);
    perform(SAVE_DEVICE_COMMAND);
    ASSERT_TRUE(pump_until([&] { return committed.has_value(); }, PATIENCE_MS));
    main->editor_session().remove_listener(&listener);
    EXPECT_EQ(committed->outcome, CommitResult::Outcome::STORED);
    // Not stored: changed after the save.
    knob.set_number(43);
    ASSERT_TRUE(pump_until([this] { return sync().state(KNOB_6) == SettingSync::CONFIRMED; }, PATIENCE_MS));

    perform(DISCONNECT_COMMAND);
    ASSERT_TRUE(pump_until([this] { return prompt_shown(); }, PATIENCE_MS));
    EXPECT_FALSE(main->connection_prompt().in_demo());
    // The editor forgets nothing either: the setting the user did not change
    // since is read again from the same emulator.
    main->editor_session().configuration().analog(5)->set_midi_channel(5);
    main->connection_prompt().try_demo();
    ASSERT_TRUE(at_rest());
    EXPECT_EQ(knob.number(), 43) << "the emulator's current settings are gone";

    perform(RESTORE_DEVICE_COMMAND);
    ASSERT_TRUE(
        pump_until([&] { return sync().pass() == SyncPass::NONE && knob.number() == 42; }, PATIENCE_MS));
    EXPECT_EQ(knob.number(), 42) << "the emulator's memory is gone";
    EXPECT_EQ(sync().state(KNOB_6), SettingSync::CONFIRMED);
}

// "Play the Demo ZELTA" makes the built-in emulator perform: its messages reach
// the editor as the controller's do (the monitor and the live picture hear
// them); leaving the emulator ends the performance at once.
TEST_F(Offline, PlayingTheDemoSendsTheControllersMessagesUntilTheLinkLeavesIt)
{
    struct Heard : SessionListener
    {
        int ccs = 0;
        int notes = 0;
        void on_cc(int, int, int) override { ++ccs; }
        void on_note_on(int, int, int) override { ++notes; }
    } heard;
    main->connection_prompt().set_demo(&DemoController::make);
    window = show_window();
    main->connection_prompt().try_demo();
    ASSERT_TRUE(at_rest());
    main->editor_session().add_listener(&heard);
    perform(PLAY_DEMO_COMMAND);
    EXPECT_TRUE(main->connection_prompt().demo_playing());
    EXPECT_EQ(caption(),
              "The demo ZELTA plays for ten seconds: see the monitor, and the picture with Follow Hardware");
    EXPECT_TRUE(pump_until([&] { return heard.ccs >= 10; }, PATIENCE_MS)) << heard.ccs;
    EXPECT_TRUE(main->control_panel()->monitor_editor()->activity());

    perform(DISCONNECT_COMMAND);
    ASSERT_TRUE(pump_until([this] { return prompt_shown(); }, PATIENCE_MS));
    EXPECT_FALSE(main->connection_prompt().demo_playing());
    main->editor_session().remove_listener(&heard);

    // Not on the emulator, there is nothing to play.
    perform(PLAY_DEMO_COMMAND);
    EXPECT_FALSE(main->connection_prompt().demo_playing());
}
