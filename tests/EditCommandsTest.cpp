#include "ConnectionFixture.h"
#include "ScratchFolder.h"

#include "app/FileDialog.h"
#include "chrome/Commands.h"
#include "layout/ControlList.h"
#include "session/ConfigurationFile.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A generous ceiling: the machine may be busy.
constexpr int PATIENCE_MS = 30000;

const Control* analog_control(int id)
{
    return ControlList::get().find_analog(id);
}

class Editing : public Connection
{
protected:
    void command(juce::CommandID id) { main->perform(juce::ApplicationCommandTarget::InvocationInfo(id)); }

    // The command's text as the menu shows it, with "(greyed)" when it is inactive.
    juce::String menu_text(juce::CommandID id)
    {
        juce::ApplicationCommandInfo info(id);
        main->getCommandInfo(id, info);
        return info.shortName +
               ((info.flags & juce::ApplicationCommandInfo::isDisabled) != 0 ? " (greyed)" : "");
    }

    // The settings messages the emulator received since the last clear: command
    // byte and index.
    std::set<std::pair<int, int>> settings_received() const
    {
        std::set<std::pair<int, int>> out;
        for (const auto& m : controller->received())
        {
            const auto b = bytes(m);
            if (b.size() > 7 && (b[5] == 0x05 || b[5] == 0x07 || b[5] == 0x09))
                out.insert({b[5], b[6]});
        }
        return out;
    }

    // The settings messages that take the model from one document to the other:
    // every record whose settings (names aside) differ.
    static std::set<std::pair<int, int>> messages_between(const juce::String& from, const juce::String& to)
    {
        Model a(nullptr), b(nullptr);
        EXPECT_TRUE(a.read(from));
        EXPECT_TRUE(b.read(to));
        std::set<std::pair<int, int>> out;
        for (int slot = 0; slot < SettingId::COUNT; ++slot)
        {
            const auto id = SettingId::from_slot(slot);
            auto x = SettingValues::of(a, id);
            x.name = SettingValues::of(b, id).name;
            if (x == SettingValues::of(b, id))
                continue;
            const int cmd =
                id.kind == SettingKind::ANALOG ? 0x07 : (id.kind == SettingKind::DIGITAL ? 0x05 : 0x09);
            out.insert({cmd, id.index});
        }
        return out;
    }

    juce::String model_text() { return main->editor_session().configuration().write(); }
    const juce::String& caption() { return main->panel_view()->caption(); }
};
} // namespace

// Each kind of step undone and done again while connected: the model returns to
// where it was and the controller receives exactly the settings that change.
TEST_F(Editing, UndoAndRedoOfEachKindOfStepReachTheController)
{
    const ScratchFolder scratch;
    const auto& folder = scratch.folder();
    const auto file = folder.getChildFile("live.zelta");
    struct Case
    {
        const char* what;
        std::function<void()> act;
        const char* undo_text;
        bool sent; // the step itself went to the controller
    };
    const Case cases[] = {
        {"a field", [&] { main->editor_session().configuration().analog(5)->set_midi_channel(9); },
         "Undo Knob 6 channel", true},
        {"a paste",
         [&]
         {
             main->panel_view()->select_analog(3);
             command(COPY_SETTINGS_COMMAND);
             main->panel_view()->select_analog(5);
             command(PASTE_SETTINGS_COMMAND);
         },
         "Undo paste onto Knob 6", true},
        {"a bulk numbering", [&] { main->edit_commands().number_group(ControlGroup::KNOBS, 40, 2); },
         "Undo numbering of knobs", true},
        {"a bulk channel", [&] { main->edit_commands().set_group_channel(ControlGroup::BUTTONS, 12); },
         "Undo MIDI channel of buttons", true},
        {"a file opened",
         [&]
         {
             Model other(nullptr);
             ASSERT_TRUE(other.read(model_text()));
             other.analog(0)->set_midi_channel(7);
             other.digital(3)->set_toggle(true);
             other.led(9)->set_number(100);
             ASSERT_TRUE(file.replaceWithText(other.write()));
             main->file_commands().set_dialog(std::make_unique<OneFile>(file));
             main->file_commands().open();
         },
         "Undo open live.zelta", false},
    };
    ASSERT_TRUE(connect());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(menu_text(UNDO_COMMAND), "Undo (greyed)");
        const auto start = model_text();
        c.act();
        const auto after = model_text();
        ASSERT_NE(start, after);
        EXPECT_EQ(menu_text(UNDO_COMMAND), c.undo_text);
        if (c.sent)
        {
            EXPECT_TRUE(pump_until([this] { return synced(); }, PATIENCE_MS));
        }

        controller->clear_received();
        command(UNDO_COMMAND);
        EXPECT_EQ(model_text(), start);
        EXPECT_TRUE(pump_until([this] { return synced(); }, PATIENCE_MS))
            << "the controller does not hold the undone values";
        EXPECT_EQ(settings_received(), messages_between(after, start));
        EXPECT_EQ(caption(), juce::String("Undone: ") +
                                 juce::String(c.undo_text).fromFirstOccurrenceOf(" ", false, false));
        EXPECT_EQ(menu_text(REDO_COMMAND),
                  juce::String("Redo ") + juce::String(c.undo_text).fromFirstOccurrenceOf(" ", false, false));

        controller->clear_received();
        command(REDO_COMMAND);
        EXPECT_EQ(model_text(), after);
        EXPECT_TRUE(pump_until([this] { return synced(); }, PATIENCE_MS))
            << "the controller does not hold the values redone";
        EXPECT_EQ(settings_received(), messages_between(start, after));

        // Back to the start for the next case; a reply that changes the model
        // would end the history.
        command(UNDO_COMMAND);
        ASSERT_TRUE(pump_until([this] { return synced(); }, PATIENCE_MS));
        main->editor_session().history().clear();
    }
}

TEST_F(Editing, TheControllersSettingsAreOneStepAndPasteKeepsToOneKind)
{
    ASSERT_TRUE(connect());
    struct Pass
    {
        void (*command)(MainComponent&);
        const char* undo;
    };
    const Pass passes[] = {
        {+[](MainComponent& m) { m.device_commands().load_all(); }, "Undo Load from ZELTA"},
        {+[](MainComponent& m) { m.device_commands().set_factory(); }, "Undo Restore to Factory"},
    };
    auto* knob = main->editor_session().configuration().analog(5);
    for (const auto& pass : passes)
    {
        SCOPED_TRACE(pass.undo);
        knob->set_number(33);
        EXPECT_EQ(menu_text(UNDO_COMMAND), "Undo Knob 6 control ID");
        pass.command(*main);
        EXPECT_TRUE(pump_until(
            [this] { return main->editor_session().synchroniser().pass() == SyncPass::NONE && synced(); },
            PATIENCE_MS));
        EXPECT_NE(knob->number(), 33);
        // The settings it replaced are one step, above the user's before it.
        EXPECT_EQ(menu_text(UNDO_COMMAND), pass.undo);
        EXPECT_EQ(menu_text(REDO_COMMAND), "Redo (greyed)");
        command(UNDO_COMMAND);
        EXPECT_EQ(knob->number(), 33);
        EXPECT_TRUE(pump_until([this] { return synced(); }, PATIENCE_MS));
        EXPECT_EQ(menu_text(UNDO_COMMAND), "Undo Knob 6 control ID");
        EXPECT_EQ(menu_text(REDO_COMMAND), juce::String(pass.undo).replace("Undo", "Redo"));
        // Back to the controller's values for the next pass.
        pass.command(*main);
        EXPECT_TRUE(pump_until(
            [this] { return main->editor_session().synchroniser().pass() == SyncPass::NONE && synced(); },
            PATIENCE_MS));
    }
    const auto undo_before = menu_text(UNDO_COMMAND);

    // Paste: greyed until something is copied, refused onto the other kind.
    EXPECT_EQ(menu_text(PASTE_SETTINGS_COMMAND), "Paste Settings (greyed)");
    main->panel_view()->select_analog(5);
    command(COPY_SETTINGS_COMMAND);
    EXPECT_EQ(caption(), "The settings of KNOB 6 were copied");
    const auto before = model_text();
    controller->clear_received();
    main->panel_view()->select_digital(2);
    command(PASTE_SETTINGS_COMMAND);
    EXPECT_EQ(caption(), "The settings of a knob or slider cannot be pasted onto a button");
    EXPECT_EQ(model_text(), before);
    EXPECT_TRUE(settings_received().empty());
    EXPECT_EQ(menu_text(UNDO_COMMAND), undo_before);
}

TEST_F(Editing, ConflictsAreMarkedAndNamedWhileTheyLast)
{
    // The defaults the editor starts with put every control on one message:
    // no configuration of the user's, nothing marked.
    EXPECT_FALSE(main->panel_view()->conflicted(analog_control(5)));
    EXPECT_FALSE(main->picture_marks().conflicts().any());
    ASSERT_TRUE(connect());
    ASSERT_TRUE(pump_until([this] { return main->editor_session().synchroniser().pass() == SyncPass::NONE; },
                           PATIENCE_MS));
    auto* model = &main->editor_session().configuration();
    const auto* knob_6 = analog_control(5);
    const auto* knob_5 = analog_control(6);
    const auto* button_3 = ControlList::get().find_digital(2);
    main->panel_view()->select_analog(5);
    auto* note = main->control_panel()->analog_editor();
    EXPECT_FALSE(main->picture_marks().conflicts().any());
    EXPECT_EQ(note->note_text(), "");

    // Knob 5 takes knob 6's message, one field at a time.
    model->analog(6)->set_number(74);
    EXPECT_FALSE(main->panel_view()->conflicted(knob_6));
    model->analog(6)->set_midi_channel(3);
    EXPECT_TRUE(main->panel_view()->conflicted(knob_6));
    EXPECT_TRUE(main->panel_view()->conflicted(knob_5));
    EXPECT_EQ(note->note_text(), "SAME AS KNOB 5");

    // A button on the same message joins them.
    model->digital(2)->set_mode(CC);
    model->digital(2)->set_midi_channel(3);
    model->digital(2)->set_number(74);
    EXPECT_TRUE(main->panel_view()->conflicted(button_3));
    EXPECT_EQ(note->note_text(), "SAME AS KNOB 5, BUTTON 3");

    // Disabling and renumbering end them.
    model->analog(6)->set_enabled(false);
    EXPECT_FALSE(main->panel_view()->conflicted(knob_5));
    EXPECT_EQ(note->note_text(), "SAME AS BUTTON 3");
    model->digital(2)->set_number(75);
    EXPECT_FALSE(main->panel_view()->conflicted(knob_6));
    EXPECT_FALSE(main->panel_view()->conflicted(button_3));
    EXPECT_EQ(note->note_text(), "");
    EXPECT_FALSE(main->picture_marks().conflicts().any());
}

// The picture shows what the controller sends, and with Follow Hardware selects
// the control moved, unless a field holds typing not settled yet.
TEST_F(Editing, ThePictureFollowsTheHardware)
{
    main->setSize(main->ideal_width(), main->ideal_height());
    Host host(*main, main->ideal_width(), main->ideal_height());
    ASSERT_TRUE(connect());
    const auto* knob_5 = analog_control(6);
    const auto* slider_1 = analog_control(0);
    const auto* button_7 = ControlList::get().find_digital(6);
    auto* view = main->panel_view();
    EXPECT_FLOAT_EQ(view->position(knob_5), -1.0f);

    controller->move_analog(6, 127);
    ASSERT_TRUE(pump_until([&] { return view->position(knob_5) >= 0.0f; }, PATIENCE_MS));
    EXPECT_FLOAT_EQ(view->position(knob_5), 1.0f);
    controller->move_analog(0, 0);
    ASSERT_TRUE(pump_until([&] { return view->position(slider_1) == 0.0f; }, PATIENCE_MS));

    // Button 7 toggles: lit from one press to the next.
    controller->press_button(6);
    ASSERT_TRUE(pump_until([&] { return view->lit(button_7); }, PATIENCE_MS));
    controller->press_button(6);
    ASSERT_TRUE(pump_until([&] { return !view->lit(button_7); }, PATIENCE_MS));
    EXPECT_EQ(view->selected(), analog_control(0)) << "the selection moved without Follow Hardware";

    // Follow Hardware, remembered in the user's settings.
    const ScratchFolder scratch;
    const auto settings = scratch.file("follow.settings");
    main->enable_auto_connect(std::make_unique<PortMemory>(settings));
    EXPECT_EQ(menu_text(FOLLOW_COMMAND), "Follow Hardware");
    command(FOLLOW_COMMAND);
    EXPECT_TRUE(main->live_picture().follows_hardware());
    EXPECT_TRUE(PortMemory(settings).follow_hardware());
    juce::ApplicationCommandInfo info(FOLLOW_COMMAND);
    main->getCommandInfo(FOLLOW_COMMAND, info);
    EXPECT_NE(info.flags & juce::ApplicationCommandInfo::isTicked, 0);

    // The selection follows; the keyboard focus stays on the picture.
    view->grabKeyboardFocus();
    ASSERT_TRUE(pump_until([&] { return view->hasKeyboardFocus(false); }, PATIENCE_MS));
    controller->move_analog(6, 64);
    ASSERT_TRUE(pump_until([&] { return view->selected() == knob_5; }, PATIENCE_MS));
    controller->press_button(6);
    ASSERT_TRUE(pump_until([&] { return view->selected() == button_7; }, PATIENCE_MS));
    EXPECT_TRUE(view->hasKeyboardFocus(false)) << "following the hardware took the focus from the picture";

    // A digit typed into the button's channel field holds the selection until
    // the field is left.
    auto* field = find<juce::TextEditor>(*main->control_panel()->digital_editor(), "MIDI_CHANNEL");
    ASSERT_NE(field, nullptr);
    field->grabKeyboardFocus();
    ASSERT_TRUE(pump_until([&] { return field->hasKeyboardFocus(false); }, PATIENCE_MS));
    EXPECT_TRUE(field->keyPressed(juce::KeyPress('5', 0, '5')));
    controller->move_analog(6, 100);
    ASSERT_TRUE(pump_until([&] { return view->position(knob_5) > 0.7f; }, PATIENCE_MS));
    EXPECT_EQ(view->selected(), button_7);
    EXPECT_TRUE(field->keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    ASSERT_TRUE(pump_until([&] { return !field->hasKeyboardFocus(false); }, PATIENCE_MS));
    controller->move_analog(6, 30);
    ASSERT_TRUE(pump_until([&] { return view->selected() == knob_5; }, PATIENCE_MS));

    command(FOLLOW_COMMAND);
    EXPECT_FALSE(PortMemory(settings).follow_hardware());
}

// A disabled control claims no message, as it marks no conflict: a button that
// sends what a disabled knob would lights on the picture, the monitor names the
// button, and Follow Hardware selects it.
TEST_F(Editing, ADisabledKnobLeavesItsMessageToTheButtonSendingIt)
{
    main->setSize(main->ideal_width(), main->ideal_height());
    Host host(*main, main->ideal_width(), main->ideal_height());
    // Knob 1 disabled: the model keeps its other settings, channel 1, CC 1. Button
    // 1 toggles and sends channel 1 CC 1, value 127 when on.
    controller->set_current(Kind::ANALOG, 3, {0x00, 0x00, 0x00, 0, 0});
    controller->set_current(Kind::DIGITAL, 0, {0x00, CC_BYTE | FLAG, 1, 127, 0});
    ASSERT_TRUE(connect());
    const auto* knob_1 = analog_control(3);
    const auto* button_1 = ControlList::get().find_digital(0);
    ASSERT_EQ(knob_1->name(), "Knob 1");
    ASSERT_EQ(button_1->name(), "Button 1");
    const auto* knob_record = main->editor_session().configuration().analog(3);
    ASSERT_FALSE(knob_record->enabled());
    ASSERT_EQ(knob_record->midi_channel(), 1);
    ASSERT_EQ(knob_record->mode(), CC);
    ASSERT_EQ(knob_record->number(), 1);
    main->live_picture().set_follow_hardware(true);
    auto* view = main->panel_view();
    const auto* monitor_name = find<juce::Label>(*main->control_panel()->monitor_editor(), "");
    ASSERT_NE(monitor_name, nullptr);
    ASSERT_NE(view->selected(), button_1);

    controller->press_button(0);
    ASSERT_TRUE(pump_until([&] { return view->lit(button_1); }, PATIENCE_MS));
    EXPECT_EQ(monitor_name->getText(), "BUTTON 1");
    EXPECT_EQ(view->selected(), button_1);
    EXPECT_FLOAT_EQ(view->position(knob_1), -1.0f);
}

// A range end typed past the other end is held back while the field has the
// focus. However the user leaves the field, or turns to anything else, the typed
// value is settled first (both ends take it) and joins the typing's step: one
// undo brings back exactly the range before the typing, on the controller too.
TEST_F(Editing, ARangeEndTypedPastTheOtherIsSettledIntoTheTypingsStepHoweverTheFieldIsLeft)
{
    constexpr int KNOB = 10;   // range 0 to 64
    constexpr int SOURCE = 11; // copied before the typing: number 30, range 10 to 20
    controller->set_current(Kind::ANALOG, KNOB, {0, CC_BYTE, 20, 0, 64});
    controller->set_current(Kind::ANALOG, SOURCE, {0, CC_BYTE, 30, 10, 20});
    main->setSize(main->ideal_width(), main->ideal_height());
    Host host(*main, main->ideal_width(), main->ideal_height());
    ASSERT_TRUE(connect());
    auto* view = main->panel_view();
    auto* analog = main->control_panel()->analog_editor();
    auto* min_field = find<juce::TextEditor>(*analog, "MIN_VALUE");
    auto* invert = find<SelectionBox>(*analog, "");
    ASSERT_NE(min_field, nullptr);
    ASSERT_NE(invert, nullptr);
    auto* knob = main->editor_session().configuration().analog(KNOB);
    view->select_analog(SOURCE);
    command(COPY_SETTINGS_COMMAND);

    // Keys go where the window's keys go: to the focused component, and Tab
    // moves the focus on.
    const auto key = [&](const juce::KeyPress& k) { host.getPeer()->handleKeyPress(k); };
    // Runs the message loop until what was posted so far (the fields' reports of
    // changes and focus losses) is delivered.
    const auto drain = [&]
    {
        auto delivered = std::make_shared<bool>(false);
        juce::MessageManager::callAsync([delivered] { *delivered = true; });
        return pump_until([delivered] { return *delivered; }, PATIENCE_MS);
    };
    const auto state = [knob]
    {
        return "n" + std::to_string(knob->number()) + " " + std::to_string(knob->min_value()) + "-" +
               std::to_string(knob->max_value()) + (knob->invert() ? " inv" : "");
    };

    struct Case
    {
        const char* way;
        std::function<void()> leave;
        // After leaving, after each undo until none is left, then after each redo
        // until none is left.
        std::vector<std::string> states;
    };
    const Case cases[] = {
        {"Tab",
         [&]
         {
             key(juce::KeyPress(juce::KeyPress::tabKey));
             EXPECT_FALSE(min_field->hasKeyboardFocus(false));
         },
         {"n20 70-70", "n20 0-64", "n20 70-70"}},
        {"Return",
         [&] { key(juce::KeyPress(juce::KeyPress::returnKey)); },
         {"n20 70-70", "n20 0-64", "n20 70-70"}},
        {"a click on another control",
         [&]
         {
             click_at(*view, analog_control(SOURCE)->image_rectangle().getCentre());
             EXPECT_EQ(view->selected(), analog_control(SOURCE));
         },
         {"n20 70-70", "n20 0-64", "n20 70-70"}},
        {"a click on RANGE INVERT",
         [&] { click(*invert); },
         {"n20 70-70 inv", "n20 70-70", "n20 0-64", "n20 70-70", "n20 70-70 inv"}},
        {"the undo command", [&] { command(UNDO_COMMAND); }, {"n20 0-64", "n20 70-70"}},
        {"the bulk edit command, whose dialog takes the focus",
         [&]
         {
             command(BULK_EDIT_COMMAND);
             EXPECT_TRUE(main->bulk_edits().component()->isVisible());
             EXPECT_FALSE(min_field->hasKeyboardFocus(false));
             main->bulk_edits().component()->setVisible(false);
         },
         {"n20 70-70", "n20 0-64", "n20 70-70"}},
        {"the paste command",
         [&] { command(PASTE_SETTINGS_COMMAND); },
         {"n30 10-20", "n20 70-70", "n20 0-64", "n20 70-70", "n30 10-20"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.way);
        knob->set_number(20);
        knob->set_min_value(0);
        knob->set_max_value(64);
        knob->set_invert(0);
        ASSERT_TRUE(pump_until([this] { return synced(); }, PATIENCE_MS));
        main->editor_session().history().clear();

        view->select_analog(KNOB);
        min_field->grabKeyboardFocus();
        ASSERT_TRUE(pump_until([&] { return min_field->hasKeyboardFocus(false); }, PATIENCE_MS));
        // The fields were refilled: what that posted goes first.
        ASSERT_TRUE(drain());
        min_field->selectAll();
        key(juce::KeyPress('7', 0, '7'));
        ASSERT_TRUE(pump_until([&] { return knob->min_value() == 7; }, PATIENCE_MS));
        key(juce::KeyPress('0', 0, '0'));
        ASSERT_TRUE(drain());
        ASSERT_EQ(min_field->getText(), "70");
        ASSERT_EQ(state(), "n20 7-64") << "70 was not held back";

        c.leave();
        ASSERT_TRUE(drain());
        std::vector<std::string> states{state()};
        EXPECT_TRUE(pump_until([this] { return synced(); }, PATIENCE_MS))
            << "the controller does not hold " << state();
        for (const auto id : {UNDO_COMMAND, REDO_COMMAND})
        {
            for (int n = 0; n < 8 && (id == UNDO_COMMAND ? main->editor_session().history().can_undo()
                                                         : main->editor_session().history().can_redo());
                 ++n)
            {
                command(id);
                ASSERT_TRUE(drain());
                states.push_back(state());
                EXPECT_TRUE(pump_until([this] { return synced(); }, PATIENCE_MS))
                    << "the controller does not hold " << state();
            }
        }
        EXPECT_EQ(states, c.states);
    }
}

// A name is the user's: typed into the NAME field it is one step to undo, marks
// the window's title, shows on the picture, in the editor's heading, in the
// monitor and in what a screen reader hears, goes with a paste, stays through a
// bulk edit, and never reaches the controller or its sync marks.
TEST_F(Editing, NamesAreTheUsersAndNeverGoToTheZELTA)
{
    main->setSize(main->ideal_width(), main->ideal_height());
    Host host(*main, main->ideal_width(), main->ideal_height());
    ASSERT_TRUE(connect());
    auto& session = main->editor_session();
    auto& model = session.configuration();
    auto* view = main->panel_view();
    const auto* knob_4 = analog_control(7);
    const auto* knob_5 = analog_control(6);
    ASSERT_EQ(knob_4->name(), "Knob 4");
    ASSERT_EQ(knob_5->name(), "Knob 5");
    const SettingId knob_4_id{SettingKind::ANALOG, 7};
    ASSERT_EQ(session.synchroniser().states().get(knob_4_id), SettingSync::CONFIRMED);
    const auto title_before = main->window_title().text();
    // Knob 4 alone sends channel 3, CC 74: the monitor names the first control
    // sending what it shows.
    for (int i = 0; i < Model::ANALOG_COUNT; ++i)
        if (i != 7 && model.analog(i)->midi_channel() == 3 && model.analog(i)->number() == 74)
            model.analog(i)->set_number(75);
    model.analog(7)->set_midi_channel(3);
    model.analog(7)->set_number(74);
    ASSERT_TRUE(
        pump_until([&] { return session.synchroniser().states().get(knob_4_id) == SettingSync::CONFIRMED; },
                   PATIENCE_MS));
    session.history().clear();
    controller->clear_received();

    click_at(*view, knob_4->image_rectangle().getCentre());
    ASSERT_EQ(view->selected(), knob_4);
    auto* analog_editor = main->control_panel()->analog_editor();
    auto* name_field = find<juce::TextEditor>(*analog_editor, "NAME");
    ASSERT_NE(name_field, nullptr);
    click(*name_field);
    ASSERT_TRUE(pump_until([&] { return name_field->hasKeyboardFocus(false); }, PATIENCE_MS));
    type(*name_field, "Filter cutoff");
    EXPECT_EQ(model.analog(7)->name(), "Filter cutoff");
    EXPECT_EQ(find<juce::Label>(*analog_editor, "")->getText(),
              juce::String::fromUTF8("KNOB 4 \xc2\xb7 FILTER CUTOFF"));
    EXPECT_EQ(view->name(knob_4), "Filter cutoff");
    EXPECT_TRUE(view->describe(*knob_4).startsWith("Filter cutoff, channel 3, CC 74, range 0 to 127"))
        << view->describe(*knob_4);
    EXPECT_EQ(main->narration().words(*knob_4).upToFirstOccurrenceOf(", range", true, false),
              "Knob 4, Filter cutoff, channel 3, CC 74, range");
    // One step for the whole typing, and the title says the work is in no file.
    EXPECT_EQ(menu_text(UNDO_COMMAND), "Undo Knob 4 name");
    EXPECT_NE(main->window_title().text(), title_before);
    EXPECT_TRUE(session.unsaved().in_no_file());

    // The monitor names the control by its name.
    controller->move_analog(7, 64);
    const auto* monitor_name = find<juce::Label>(*main->control_panel()->monitor_editor(), "");
    ASSERT_TRUE(pump_until([&] { return monitor_name->getText() == "FILTER CUTOFF"; }, PATIENCE_MS))
        << monitor_name->getText();

    // Undone and done again, whole.
    command(UNDO_COMMAND);
    EXPECT_EQ(model.analog(7)->name(), "");
    EXPECT_EQ(name_field->getText(), "");
    EXPECT_EQ(view->name(knob_4), "");
    EXPECT_EQ(find<juce::Label>(*analog_editor, "")->getText(), "KNOB 4");
    command(REDO_COMMAND);
    EXPECT_EQ(model.analog(7)->name(), "Filter cutoff");
    EXPECT_EQ(view->name(knob_4), "Filter cutoff");

    // Pasted with the settings, as one step.
    command(COPY_SETTINGS_COMMAND);
    view->select_analog(6);
    command(PASTE_SETTINGS_COMMAND);
    EXPECT_EQ(model.analog(6)->name(), "Filter cutoff");
    EXPECT_EQ(model.analog(6)->number(), 74);
    EXPECT_EQ(view->name(knob_5), "Filter cutoff");
    EXPECT_EQ(menu_text(UNDO_COMMAND), "Undo paste onto Knob 5");

    // Kept by a bulk edit.
    main->edit_commands().set_group_channel(ControlGroup::KNOBS, 5);
    EXPECT_EQ(model.analog(7)->name(), "Filter cutoff");
    EXPECT_EQ(model.analog(6)->name(), "Filter cutoff");
    ASSERT_TRUE(pump_until(
        [&] {
            return session.synchroniser().states().get({SettingKind::ANALOG, 6}) == SettingSync::CONFIRMED;
        },
        PATIENCE_MS));

    // Knob 4's name went nowhere: no message for it, its mark never moved.
    controller->clear_received();
    view->select_analog(7);
    name_field->grabKeyboardFocus();
    name_field->selectAll();
    type(*name_field, "Cutoff");
    EXPECT_EQ(model.analog(7)->name(), "Cutoff");
    EXPECT_EQ(session.synchroniser().states().get(knob_4_id), SettingSync::CONFIRMED);
    EXPECT_EQ(view->mark(knob_4), ControlMark::NONE);
    pump(200);
    EXPECT_TRUE(settings_received().empty()) << "a name went to the controller";
    // Send to ZELTA finds nothing to send: the names are not counted.
    command(SEND_DEVICE_COMMAND);
    ASSERT_TRUE(
        pump_until([this] { return caption() == "Your ZELTA already holds every setting; nothing was sent"; },
                   PATIENCE_MS))
        << caption();
    EXPECT_TRUE(settings_received().empty()) << "Send to ZELTA sent a name's setting";

    // Show Names, on by default, ticked; off, the picture keeps the names unshown.
    juce::ApplicationCommandInfo info(SHOW_NAMES_COMMAND);
    main->getCommandInfo(SHOW_NAMES_COMMAND, info);
    EXPECT_EQ(info.shortName, "Show Names");
    EXPECT_NE(info.flags & juce::ApplicationCommandInfo::isTicked, 0);
    command(SHOW_NAMES_COMMAND);
    EXPECT_FALSE(view->names_shown());
    juce::ApplicationCommandInfo off(SHOW_NAMES_COMMAND);
    main->getCommandInfo(SHOW_NAMES_COMMAND, off);
    EXPECT_EQ(off.flags & juce::ApplicationCommandInfo::isTicked, 0);
    command(SHOW_NAMES_COMMAND);
    EXPECT_TRUE(view->names_shown());
}

// A file's names, letters beyond ASCII among them, come in with the file: in the
// model, on the picture and in the editors; saved again, the file holds them.
TEST_F(Editing, NamesBeyondASCIIComeAndGoWithTheFile)
{
    const ScratchFolder scratch;
    const auto file = scratch.file("names.zelta");
    const juce::String hall = juce::String::fromUTF8("Hallr\xc3\xa4ume");
    const juce::String reverb = juce::String::fromUTF8("R\xc3\xa9verb");
    const juce::String sub = juce::String::fromUTF8("\xc3\x98 Sub");
    Model other(nullptr);
    ASSERT_TRUE(other.read(model_text()));
    other.analog(34)->set_name(hall);
    other.digital(0)->set_name(reverb);
    other.led(1)->set_name(sub);
    ASSERT_EQ(ConfigurationFile::save(file, "names.zelta", other.write()), "");
    main->file_commands().set_dialog(std::make_unique<OneFile>(file));
    main->file_commands().open();
    const auto& model = main->editor_session().configuration();
    EXPECT_EQ(model.analog(34)->name(), hall);
    EXPECT_EQ(model.digital(0)->name(), reverb);
    EXPECT_EQ(model.led(1)->name(), sub);
    auto* view = main->panel_view();
    EXPECT_EQ(view->name(analog_control(34)), hall);
    EXPECT_EQ(view->name(ControlList::get().find_digital(0)), reverb);
    // Button 2 has no name: it goes by its LED's.
    EXPECT_EQ(view->name(ControlList::get().find_digital(1)), sub);
    view->select_analog(34);
    EXPECT_EQ(find<juce::TextEditor>(*main->control_panel()->analog_editor(), "NAME")->getText(), hall);
    EXPECT_EQ(menu_text(UNDO_COMMAND), "Undo open names.zelta");

    // The file on disk reads back to the same names.
    Model again(nullptr);
    ASSERT_TRUE(again.read(file.loadFileAsString()));
    EXPECT_EQ(again.analog(34)->name(), hall);
    EXPECT_EQ(again.led(1)->name(), sub);
}
