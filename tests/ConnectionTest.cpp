#include "ConnectionFixture.h"

#include "layout/ControlList.h"

TEST_F(Connection, StartsWithThePromptAndConnectingFillsTheModel)
{
    // The prompt covers the window with the ports listed and the default pair chosen.
    EXPECT_TRUE(prompt_shown());
    auto* inputs = list(*main->connection_prompt().port_chooser(), 0);
    EXPECT_EQ(inputs->getNumItems(), 2);
    EXPECT_EQ(inputs->getItemText(1), "ZELTA");
    EXPECT_EQ(inputs->getSelectedItemIndex(), 0);
    EXPECT_FALSE(main->editor_session().keep_alive().running());

    ASSERT_TRUE(connect());
    EXPECT_FALSE(prompt_shown());
    EXPECT_EQ(main->panel_view()->caption(), "Connected!");
    EXPECT_FALSE(main->panel_view()->caption_failure());
    EXPECT_TRUE(main->editor_session().keep_alive().running());
    EXPECT_EQ(main->editor_session().configuration().analog(5)->number(), 74);
    EXPECT_EQ(main->editor_session().configuration().led(23)->number(), 99);

    // The pair already open: nothing is sent.
    pump(50);
    controller->clear_received();
    main->connection_prompt().on_midi_connect(1, 1);
    pump(50);
    EXPECT_TRUE(controller->received().empty());

    // Refresh while connected keeps the open pair chosen.
    main->connection_prompt().on_midi_refresh();
    EXPECT_EQ(inputs->getSelectedItemIndex(), 1);
    EXPECT_EQ(list(*main->connection_prompt().port_chooser(), 1)->getSelectedItemIndex(), 1);
}

TEST_F(Connection, EditsReachTheControllerOnlyWhileConnected)
{
    ASSERT_TRUE(connect());
    pump(50);
    controller->clear_received();

    auto* knob = main->editor_session().configuration().analog(5);
    knob->set_number(20);
    knob->set_invert(0);
    ASSERT_EQ(controller->received().size(), 2u);
    EXPECT_EQ(bytes(controller->received()[1]),
              (std::vector<int>{0xF0, 0x00, 0x21, 0x13, 0x01, 0x07, 0x05, 0x02, 0x02, 0x14, 0x0A, 0x5A, 0x00,
                                0x0A, 0x1F, 0x1F, 0xF7}));
    EXPECT_EQ(controller->current(Kind::ANALOG, 5).number, 20);

    main->connection_prompt().disconnect();
    EXPECT_FALSE(main->editor_session().keep_alive().running());
    EXPECT_TRUE(pump_until([this] { return prompt_shown(); }));
    controller->clear_received();
    knob->set_number(33);
    EXPECT_TRUE(controller->received().empty());
    EXPECT_EQ(knob->number(), 33);
    EXPECT_EQ(main->editor_session().synchroniser().state({SettingKind::ANALOG, 5}), SettingSync::UNSENT);

    // The next connection keeps the change, marked as not on the controller, and
    // reads every other setting.
    controller->set_current(Kind::ANALOG, 6, {9, CC_BYTE, 50, 0, 127});
    main->connection_prompt().on_midi_connect(1, 1);
    ASSERT_TRUE(pump_until(
        [this]
        {
            return main->editor_session().link().state() == CONNECTED &&
                   main->editor_session().synchroniser().pass() == SyncPass::NONE;
        }));
    EXPECT_EQ(knob->number(), 33);
    EXPECT_EQ(controller->current(Kind::ANALOG, 5).number, 20);
    EXPECT_EQ(main->editor_session().configuration().analog(6)->midi_channel(), 10);
    EXPECT_EQ(main->editor_session().synchroniser().state({SettingKind::ANALOG, 5}), SettingSync::UNSENT);
    EXPECT_EQ(main->editor_session().synchroniser().states().count(SettingSync::CONFIRMED),
              SettingId::COUNT - 1);
    EXPECT_EQ(main->panel_view()->caption(),
              "Connected! 1 setting you changed is not yet on your ZELTA: Device menu, Send to ZELTA");
}

// Where the controller's knobs stand and which buttons are lit is known only
// while it is connected: the picture shows none of it once the link is down.
TEST_F(Connection, ThePictureShowsNothingLiveOnceTheLinkIsDown)
{
    ASSERT_TRUE(connect());
    const auto* knob_5 = ControlList::get().find_analog(6);
    const auto* button_7 = ControlList::get().find_digital(6);
    auto* view = main->panel_view();
    controller->move_analog(6, 127);
    controller->press_button(6);
    ASSERT_TRUE(pump_until([&] { return view->position(knob_5) == 1.0f && view->lit(button_7); }));

    main->connection_prompt().disconnect();
    ASSERT_TRUE(pump_until([this] { return prompt_shown(); }));
    EXPECT_FLOAT_EQ(view->position(knob_5), -1.0f);
    EXPECT_FALSE(view->lit(button_7));
}

TEST_F(Connection, ReportsChangeTheModelAndAreEchoedOnlyWhenTheyDiffer)
{
    ASSERT_TRUE(connect());
    pump(50);
    controller->clear_received();
    Refreshes refreshes;
    main->editor_session().configuration().digital(6)->set_listener(&refreshes);

    MIDIDigital same;
    same.enabled = true;
    same.midi_channel = 16;
    same.cc = false;
    same.toggle = true;
    same.number = 36;
    same.on_value = 127;
    same.off_value = 0;
    main->editor_session().on_set_digital(6, same);
    EXPECT_TRUE(controller->received().empty());
    EXPECT_EQ(refreshes.count, 0);

    auto changed = same;
    changed.on_value = 100;
    changed.number = 40;
    main->editor_session().on_set_digital(6, changed);
    EXPECT_EQ(refreshes.count, 1);
    ASSERT_EQ(controller->received().size(), 1u);
    EXPECT_EQ(bytes(controller->received()[0]), (std::vector<int>{0xF0, 0x00, 0x21, 0x13, 0x01, 0x05, 0x06,
                                                                  0x0F, 0x11, 0x28, 0x64, 0x00, 0xF7}));

    // A disabled report sets only the enabled flag.
    MIDIDigital disabled;
    main->editor_session().on_set_digital(6, disabled);
    const auto* button = main->editor_session().configuration().digital(6);
    EXPECT_FALSE(button->enabled());
    EXPECT_EQ(button->midi_channel(), 16);
    EXPECT_EQ(button->number(), 40);
    EXPECT_EQ(button->on_value(), 100);
    main->editor_session().configuration().digital(6)->set_listener(nullptr);
}

TEST_F(Connection, WatchdogDropsASilentControllerAtTheThirdTick)
{
    ASSERT_TRUE(connect());
    pump(50);
    controller->clear_received();

    // Answered pings keep the count at zero.
    main->editor_session().keep_alive().tick();
    EXPECT_TRUE(pump_until(
        [this] { return main->editor_session().keep_alive().missed() == 0 && pings_received() == 1; }));

    // Silent on the first tick, answering again on the second: the reply before the
    // third tick resets the count.
    controller->set_fault(Fault::SILENT);
    main->editor_session().keep_alive().tick();
    controller->set_fault(Fault::NONE);
    main->editor_session().keep_alive().tick();
    EXPECT_TRUE(pump_until([this] { return main->editor_session().keep_alive().missed() == 0; }));
    main->editor_session().keep_alive().tick();
    EXPECT_EQ(main->editor_session().link().state(), CONNECTED);

    // Two pings lost, then a settings reply: a controller that answers is alive.
    ASSERT_TRUE(pump_until([this] { return main->editor_session().keep_alive().missed() == 0; }));
    controller->set_fault(Fault::SILENT);
    main->editor_session().keep_alive().tick();
    main->editor_session().keep_alive().tick();
    controller->set_fault(Fault::NONE);
    main->editor_session().link().query_analog(3);
    EXPECT_TRUE(pump_until([this] { return main->editor_session().keep_alive().missed() == 0; }));
    main->editor_session().keep_alive().tick();
    EXPECT_EQ(main->editor_session().link().state(), CONNECTED);

    // Silent for good: pings on the next two ticks, dropped on the third.
    ASSERT_TRUE(pump_until([this] { return main->editor_session().keep_alive().missed() == 0; }));
    controller->set_fault(Fault::SILENT);
    main->editor_session().keep_alive().tick();
    main->editor_session().keep_alive().tick();
    controller->clear_received();
    main->editor_session().keep_alive().tick();
    EXPECT_EQ(pings_received(), 0);
    EXPECT_FALSE(main->editor_session().keep_alive().running());
    EXPECT_TRUE(pump_until([this] { return prompt_shown(); }));
    EXPECT_EQ(main->editor_session().link().state(), DISCONNECTED);
}

TEST_F(Connection, SurvivesFaultyControllersAndConnectsAgain)
{
    struct Case
    {
        const char* what;
        std::function<void(Connection&)> fault;
        bool drops; // the link goes down and the prompt comes back
    };
    auto with = [](Fault fault) { return [fault](Connection& t) { t.controller->set_fault(fault); }; };
    const Case cases[]{
        {"silent mid-sync", [](Connection& t) { t.controller->fall_silent_after(40); }, true},
        {"dropped replies", with(Fault::DROP), false},
        {"duplicated replies", with(Fault::DUPLICATE), false},
        {"truncated replies", with(Fault::TOO_SHORT), true},
        {"overlong replies", with(Fault::TOO_LONG), true},
        {"garbled header", with(Fault::WRONG_HEADER), true},
        {"index out of range", with(Fault::INDEX_RANGE), false},
        {"channel out of range", with(Fault::CHANNEL_RANGE), false},
        {"disabled mode bytes", with(Fault::DISABLED_MODE), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.fault(*this);
        main->connection_prompt().on_midi_connect(1, 1);
        pump(100);
        expect_model_in_range();
        for (int tick = 0; tick < 3; ++tick)
        {
            main->editor_session().keep_alive().tick();
            pump(50);
        }
        if (c.drops)
            EXPECT_TRUE(pump_until([this] { return prompt_shown(); }));
        else
            EXPECT_EQ(main->editor_session().link().state(), CONNECTED);
        expect_model_in_range();

        controller->set_fault(Fault::NONE);
        controller->fall_silent_after(-1);
        main->connection_prompt().disconnect();
        ASSERT_TRUE(pump_until([this] { return prompt_shown(); }));
        ASSERT_TRUE(connect());
        main->connection_prompt().disconnect();
        ASSERT_TRUE(pump_until([this] { return prompt_shown(); }));
    }
}

TEST_F(Connection, SurvivesVanishingPortsAndBadChoices)
{
    // Ports that cannot be opened: nothing happens, the prompt stays.
    main->connection_prompt().on_midi_connect(7, 1);
    main->connection_prompt().on_midi_connect(-1, -1);
    pump(50);
    EXPECT_TRUE(prompt_shown());
    EXPECT_EQ(main->editor_session().link().state(), DISCONNECTED);
    EXPECT_TRUE(controller->received().empty());

    // Unplugged while connected: the watchdog drops it and the lists no longer
    // show it; plugged in again, REFRESH lists it and connecting works.
    ASSERT_TRUE(connect());
    controller.reset();
    for (int tick = 0; tick < 3; ++tick)
        main->editor_session().keep_alive().tick();
    ASSERT_TRUE(pump_until([this] { return prompt_shown(); }));
    EXPECT_EQ(list(*main->connection_prompt().port_chooser(), 0)->getNumItems(), 1);
    main->connection_prompt().on_midi_connect(1, 1);
    EXPECT_EQ(main->editor_session().link().state(), DISCONNECTED);

    plug_in();
    main->connection_prompt().on_midi_refresh();
    EXPECT_EQ(list(*main->connection_prompt().port_chooser(), 0)->getNumItems(), 2);
    ASSERT_TRUE(connect());
}

TEST(ConnectionWithoutPorts, ConnectWithEmptyListsDoesNothing)
{
    auto ports = std::make_shared<VirtualMIDIPorts>();
    MainComponent main(ports);
    EXPECT_TRUE(main.connection_prompt().dialog()->isVisible());
    EXPECT_EQ(list(*main.connection_prompt().port_chooser(), 0)->getNumItems(), 0);
    main.connection_prompt().on_midi_connect(-1, -1);
    main.connection_prompt().on_midi_connect(0, 0);
    pump(50);
    EXPECT_EQ(main.editor_session().link().state(), DISCONNECTED);
    EXPECT_TRUE(main.connection_prompt().dialog()->isVisible());
}
