#include "ConnectionFixture.h"
#include "ScratchFolder.h"

#include "device/PortMemory.h"

namespace
{
int handshakes(const ControllerEmulator& controller)
{
    int n = 0;
    for (const auto& m : controller.received())
        if (bytes(m) == std::vector<int>{0xF0, 0x00, 0x21, 0x13, 0x01, 0x00, 0xF7})
            ++n;
    return n;
}
} // namespace

TEST(PortMemory, FindsTheRememberedPairOrAtFirstOneNamedLikeTheController)
{
    const juce::StringArray inputs{"Midi Through", "USB Keys", "ZELTA MIDI 1"};
    const juce::StringArray outputs{"Midi Through", "zelta midi 1", "USB Keys"};
    struct Case
    {
        const char* input;
        const char* output;
        int found_input; // -1: nothing found
        int found_output;
    };
    const Case cases[] = {
        {"", "", 2, 1},                     // nothing remembered: named like the controller
        {"USB Keys", "USB Keys", 1, 2},     // the remembered pair wins
        {"Gone", "Gone", -1, -1},           // remembered and not listed: nothing
        {"USB Keys", "Midi Through", 1, 0}, // any remembered pair
    };
    for (const auto& c : cases)
    {
        PortMemory memory;
        if (juce::String(c.input).isNotEmpty())
            memory.remember(c.input, c.output);
        const auto found = memory.find(inputs, outputs);
        EXPECT_EQ(found ? found->first : -1, c.found_input) << c.input;
        EXPECT_EQ(found ? found->second : -1, c.found_output) << c.input;
    }
    EXPECT_FALSE(PortMemory().find({"Midi Through"}, {"Midi Through"}));

    // Kept in the settings file from one run to the next.
    const ScratchFolder scratch;
    const auto file = scratch.file("ports.settings");
    {
        PortMemory memory(file);
        memory.remember("USB Keys", "Midi Through");
    }
    PortMemory again(file);
    EXPECT_EQ(again.input(), "USB Keys");
    EXPECT_EQ(again.output(), "Midi Through");
}

class AutoConnect : public Connection
{
protected:
    void enable() { main->enable_auto_connect(std::make_unique<PortMemory>()); }
    bool connected_by_itself()
    {
        return pump_until(
            [this]
            {
                return main->editor_session().link().state() == CONNECTED &&
                       main->editor_session().synchroniser().pass() == SyncPass::NONE && !prompt_shown();
            },
            30000);
    }
};

TEST_F(AutoConnect, FindsTheControllerAndFindsItAgainWhenItIsPluggedBackIn)
{
    enable();
    ASSERT_TRUE(connected_by_itself());
    EXPECT_EQ(main->panel_view()->caption(), "Connected! Found your ZELTA by itself");
    EXPECT_EQ(main->connection_prompt().auto_connector()->remembered().input(), "ZELTA");
    EXPECT_EQ(main->connection_prompt().auto_connector()->remembered().output(), "ZELTA");
    EXPECT_TRUE(synced());

    // Unplugged: the keep-alive drops the link and the prompt comes back.
    controller.reset();
    ASSERT_TRUE(pump_until([this] { return prompt_shown(); }, 30000));
    EXPECT_EQ(list(*main->connection_prompt().port_chooser(), 0)->getNumItems(), 1);
    // A change made meanwhile is kept through the reconnection.
    main->editor_session().configuration().analog(5)->set_number(3);

    plug_in();
    ASSERT_TRUE(connected_by_itself());
    EXPECT_EQ(list(*main->connection_prompt().port_chooser(), 0)->getNumItems(), 2);
    EXPECT_EQ(main->editor_session().configuration().analog(5)->number(), 3);
    EXPECT_EQ(main->editor_session().synchroniser().state({SettingKind::ANALOG, 5}), SettingSync::UNSENT);
    EXPECT_EQ(main->panel_view()->caption(),
              "Connected! Found your ZELTA by itself; 1 setting you changed is not "
              "yet on your ZELTA: Device menu, Send to ZELTA");
    EXPECT_EQ(main->editor_session().configuration().led(23)->number(), 99);
}

TEST_F(AutoConnect, NeitherASilentControllerNorTheUsersDisconnectMakesItTryAgainAndAgain)
{
    controller->set_fault(Fault::SILENT);
    // A change of the user's before any controller answered.
    main->editor_session().configuration().analog(5)->set_number(3);
    enable();
    ASSERT_TRUE(pump_until([this] { return handshakes(*controller) == 1; }, 10000));
    // No answer: the pair is closed after the patience, and not tried again while
    // the lists stay as they are.
    ASSERT_TRUE(pump_until([this] { return main->editor_session().link().state() == DISCONNECTED; }, 30000));
    EXPECT_TRUE(prompt_shown());
    pump((int)(2.5 * AutoConnector::POLL_MS));
    EXPECT_EQ(handshakes(*controller), 1);
    // No settings arrived, so the user's steps are still there to undo.
    EXPECT_TRUE(main->editor_session().history().can_undo());

    // Another device comes: the lists changed, so it tries once more.
    controller->set_fault(Fault::NONE);
    ports->add_device("USB Keys", [](const juce::MidiMessage&) {});
    ASSERT_TRUE(connected_by_itself());
    EXPECT_EQ(handshakes(*controller), 2);

    // The user disconnects: it stays disconnected, even when another device
    // comes, until the user connects by hand.
    main->connection_prompt().disconnect();
    ASSERT_TRUE(pump_until([this] { return prompt_shown(); }, 10000));
    pump((int)(2.5 * AutoConnector::POLL_MS));
    EXPECT_EQ(main->editor_session().link().state(), DISCONNECTED);
    EXPECT_EQ(handshakes(*controller), 2);
    ports->add_device("Synth", [](const juce::MidiMessage&) {});
    auto* inputs = list(*main->connection_prompt().port_chooser(), 0);
    ASSERT_TRUE(pump_until([&] { return inputs->getNumItems() == 4; }, 10000));
    pump((int)(2.5 * AutoConnector::POLL_MS));
    EXPECT_EQ(main->editor_session().link().state(), DISCONNECTED);
    EXPECT_EQ(handshakes(*controller), 2);

    // Connected by hand, it finds the controller by itself again after a drop.
    main->connection_prompt().on_midi_connect(1, 1);
    ASSERT_TRUE(pump_until([this] { return main->editor_session().link().state() == CONNECTED; }, 30000));
    controller.reset();
    ASSERT_TRUE(pump_until([this] { return prompt_shown(); }, 30000));
    plug_in();
    ASSERT_TRUE(connected_by_itself());
}

TEST_F(AutoConnect, TheListsFollowTheDevicesAndKeepTheUsersChoice)
{
    auto memory = std::make_unique<PortMemory>();
    memory->remember("Elsewhere", "Elsewhere");
    main->enable_auto_connect(std::move(memory));
    auto* inputs = list(*main->connection_prompt().port_chooser(), 0);
    auto* outputs = list(*main->connection_prompt().port_chooser(), 1);
    inputs->setSelectedItemIndex(1, juce::dontSendNotification);
    ASSERT_EQ(inputs->getText(), "ZELTA");

    ports->add_device("USB Keys", [](const juce::MidiMessage&) {});
    ASSERT_TRUE(pump_until([&] { return inputs->getNumItems() == 3; }, 10000));
    EXPECT_EQ(inputs->getText(), "ZELTA");
    EXPECT_EQ(outputs->getNumItems(), 3);
    EXPECT_EQ(main->editor_session().link().state(), DISCONNECTED);

    // The remembered pair appears: it connects to it.
    ports->add_device("Elsewhere", [](const juce::MidiMessage&) {});
    ASSERT_TRUE(pump_until([&] { return inputs->getNumItems() == 4; }, 10000));
    ASSERT_TRUE(pump_until([&] { return main->editor_session().link().state() == CONNECTING; }, 10000));
    EXPECT_EQ(main->editor_session().link().current_input(), 3);
}
