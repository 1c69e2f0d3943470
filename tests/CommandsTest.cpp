#include "ConnectionFixture.h"
#include "DemoController.h"
#include "FileFaults.h"
#include "ScratchFolder.h"

#include "app/MainWindow.h"
#include "chrome/Commands.h"
#include "chrome/ComputerButtons.h"
#include "chrome/MachineButtons.h"
#include "chrome/Palette.h"
#include "layout/ControlList.h"
#include "session/SafeFile.h"
#include "session/SyncTexts.h"

#include <deque>
#include <vector>

namespace
{
constexpr int CMD = juce::ModifierKeys::commandModifier;
constexpr int SHIFT = juce::ModifierKeys::shiftModifier;

const juce::String FILE_SAVED = "The configuration file was saved successfully";
const juce::String FILE_LOADED = "The configuration file was loaded successfully";

// Answers the file dialogs from a script instead of a person, and keeps what it
// was asked.
struct ScriptedDialog : FileDialog
{
    struct Request
    {
        bool save;
        juce::String title;
        juce::File folder;
        juce::String pattern;
    };

    juce::File choose_to_open(const juce::String& title, const juce::File& folder,
                              const juce::String& pattern) override
    {
        return answer({false, title, folder, pattern});
    }

    juce::File choose_to_save(const juce::String& title, const juce::File& start,
                              const juce::String& pattern) override
    {
        return answer({true, title, start, pattern});
    }

    bool confirm_replace(const juce::File& file) override
    {
        replace_questions.add(file.getFileName());
        return replace;
    }

    juce::File answer(const Request& request)
    {
        requests.push_back(request);
        if (answers.empty())
        {
            ADD_FAILURE() << "unexpected file dialog: " << request.title;
            return {};
        }
        auto file = answers.front();
        answers.pop_front();
        return file;
    }

    std::deque<juce::File> answers; // juce::File() cancels
    std::vector<Request> requests;
    juce::StringArray replace_questions;
    bool replace = true;
};

// The first button of a group with the given text.
juce::TextButton* button(juce::Component& group, const juce::String& text)
{
    for (auto* child : group.getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*>(child); b != nullptr && b->getButtonText() == text)
            return b;
    return nullptr;
}

// The whole editor, registered with the command manager as the main window does,
// its file dialogs answered by a script, files kept in a folder of its own.
class Commands : public Connection
{
public:
    Commands()
    {
        auto scripted = std::make_unique<ScriptedDialog>();
        dialog = scripted.get();
        main->file_commands().set_dialog(std::move(scripted));
        manager->registerAllCommandsForTarget(main.get());
        manager->setFirstCommandTarget(main.get());
    }

    ~Commands() override
    {
        manager->setFirstCommandTarget(nullptr);
        folder.setReadOnly(false, true);
    }

    // The link is up and its read done (the built-in emulator's, after Try
    // Without a ZELTA).
    bool connected_at_rest()
    {
        return pump_until(
            [this]
            {
                return main->editor_session().link().state() == CONNECTED &&
                       main->editor_session().synchroniser().pass() == SyncPass::NONE;
            },
            30000);
    }

    // Asks for a command the three ways a user can; each posts the invocation, so
    // the message loop runs until nothing more is pending.
    enum Way
    {
        MENU,
        KEY,
        BUTTON
    };

    void invoke(juce::CommandID id, Way way)
    {
        if (way == MENU)
        {
            juce::ApplicationCommandTarget::InvocationInfo info(id);
            info.invocationMethod = juce::ApplicationCommandTarget::InvocationInfo::fromMenu;
            manager->invoke(info, true);
        }
        else if (way == KEY)
        {
            const auto keys = manager->getKeyMappings()->getKeyPressesAssignedToCommand(id);
            ASSERT_FALSE(keys.isEmpty());
            manager->getKeyMappings()->keyPressed(keys[0], nullptr);
        }
        else
        {
            auto* b = button_for(id);
            ASSERT_NE(b, nullptr);
            b->triggerClick();
        }
        pump(60);
    }

    juce::TextButton* button_for(juce::CommandID id)
    {
        auto& computer = *main->control_panel()->computer_group();
        auto& machine = *main->control_panel()->machine_group();
        switch (id)
        {
            case OPEN_COMMAND:
                return button(computer, "OPEN");
            case SAVE_COMMAND:
                return button(computer, "SAVE");
            case SAVE_AS_COMMAND:
                return button(computer, "SAVE AS");
            case ABOUT_COMMAND:
                return button(computer, "ABOUT");
            case DISCONNECT_COMMAND:
                return button(machine, "DISCONNECT ZELTA");
            case RESTORE_DEVICE_COMMAND:
                return button(machine, "LOAD FROM ZELTA");
            case SAVE_DEVICE_COMMAND:
                return button(machine, "SAVE TO ZELTA");
            case FACTORY_COMMAND:
                return button(machine, "RESET TO DEFAULT");
            default:
                return nullptr;
        }
    }

    // The requests with this command byte the controller received.
    int requests(int command) const
    {
        int n = 0;
        for (const auto& m : controller->received())
            if (m.isSysEx() && m.getSysExDataSize() > 4 && m.getSysExData()[4] == command)
                ++n;
        return n;
    }

    int queries() const { return requests(0x06) + requests(0x08) + requests(0x0A); }

    // Where the first request with this command byte is among those received.
    int first(int command) const
    {
        const auto& log = controller->received();
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i].isSysEx() && log[i].getSysExDataSize() > 4 && log[i].getSysExData()[4] == command)
                return (int)i;
        return -1;
    }

    juce::String caption() const { return main->panel_view()->caption(); }
    void clear_caption() { main->panel_view()->set_caption({}, 0.0f); }

    juce::File remembered() const
    {
        const auto* file = main->file_commands().remembered();
        return file == nullptr ? juce::File() : *file;
    }

    // The model as a file would hold it.
    juce::String text() const { return main->editor_session().configuration().write(); }

    juce::ApplicationCommandManager* manager = get_command_manager();
    ScriptedDialog* dialog = nullptr;
    ScratchFolder scratch{"zelta-commands"};
    juce::File folder = scratch.folder();
};

// How long a step in a window may take before a test gives up on it: generous,
// since the machine may be busy with other work while the tests run.
constexpr int PATIENCE_MS = 60000;

// Runs xdotool with these arguments, the message loop turning meanwhile; whether
// it succeeded.
bool xdotool(const juce::StringArray& arguments)
{
    juce::ChildProcess process;
    auto command = arguments;
    command.insert(0, "xdotool");
    return process.start(command) && pump_until([&] { return !process.isRunning(); }, PATIENCE_MS) &&
           process.getExitCode() == 0;
}

// The X window of a component on the desktop, as xdotool names it.
juce::String window_id(juce::Component& window)
{
    return juce::String((juce::uint64)(juce::pointer_sized_uint)window.getPeer()->getNativeHandle());
}

// Clicks a component of a window with the pointer, through the X server.
bool click_in(juce::Component& window, juce::Component& target)
{
    const auto spot = window.getLocalPoint(&target, target.getLocalBounds().getCentre());
    return xdotool({"mousemove", "--window", window_id(window), juce::String(spot.x), juce::String(spot.y),
                    "click", "1"});
}

juce::String field_text(juce::Component& editor, const juce::String& name)
{
    auto* field = find<juce::TextEditor>(editor, name);
    return field == nullptr ? juce::String("(none)") : field->getText();
}
} // namespace

TEST_F(Commands, TableAndActiveRule)
{
    struct Row
    {
        juce::CommandID id;
        const char* name;
        const char* description;
        const char* category;
        int key;
        int modifiers;
        // When it is active: always, while connected (the device commands), while
        // not, or while connected to the built-in emulator.
        enum Active
        {
            ALWAYS,
            CONNECTED,
            NOT_CONNECTED,
            ON_DEMO
        } active;
    };
    constexpr auto ALWAYS = Row::ALWAYS;
    constexpr auto DEVICE = Row::CONNECTED;
    const Row rows[] = {
        {OPEN_COMMAND, "Open...", "Open a document", "File", 'O', CMD, ALWAYS},
        {SAVE_COMMAND, "Save", "Save a document", "File", 'S', CMD, ALWAYS},
        {SAVE_AS_COMMAND, "Save As...", "Save a document to a new file", "File", 'S', CMD | SHIFT, ALWAYS},
        {QUIT_COMMAND, "Quit", "Quit the editor", "File", 'Q', CMD, ALWAYS},
        {ABOUT_COMMAND, "About", "About...", "File", 0, 0, ALWAYS},
        {CONNECT_COMMAND, "Connect...", "Show the connect prompt to pick the ZELTA's ports", "Device", 0, 0,
         Row::NOT_CONNECTED},
        {DISCONNECT_COMMAND, "Disconnect", "Break connection with device", "Device", 'D', CMD, DEVICE},
        {SAVE_DEVICE_COMMAND, "Save to Device", "Commit settings to device memory", "Device", 'V', CMD,
         DEVICE},
        {RESTORE_DEVICE_COMMAND, "Restore Device", "Restore settings from device memory", "Device", 'R', CMD,
         DEVICE},
        {FACTORY_COMMAND, "Restore to Factory", "Restore all settings to factory defaults", "Device", 'F',
         CMD, DEVICE},
        {SEND_DEVICE_COMMAND, "Send to ZELTA", "Send every setting to the device and confirm it", "Device",
         'E', CMD, DEVICE},
        {DEMO_COMMAND, "Try Without a ZELTA", "Connect to the ZELTA emulator built into the editor", "Help",
         0, 0, ALWAYS},
        {PLAY_DEMO_COMMAND, "Play the Demo ZELTA",
         "The ZELTA emulator built into the editor plays its controls for ten seconds", "Help", 0, 0,
         Row::ON_DEMO},
        {UNDO_COMMAND, "Undo", "Take back the last change", "Edit", 'Z', CMD, ALWAYS},
        {REDO_COMMAND, "Redo", "Make again the last change taken back", "Edit", 'Z', CMD | SHIFT, ALWAYS},
        {COPY_SETTINGS_COMMAND, "Copy Settings", "Copy the selected control's settings", "Edit", 'C',
         CMD | SHIFT, ALWAYS},
        {PASTE_SETTINGS_COMMAND, "Paste Settings", "Give the selected control the settings copied", "Edit",
         'V', CMD | SHIFT, ALWAYS},
        {BULK_EDIT_COMMAND, "Bulk Edit...", "Set the channel of, or number, many controls at once", "Edit",
         'B', CMD, ALWAYS},
        {FOLLOW_COMMAND, "Follow Hardware", "Select the control moved on the ZELTA", "Edit", 0, 0, ALWAYS},
        {SHOW_NAMES_COMMAND, "Show Names", "Show the controls' names on the picture", "Edit", 0, 0, ALWAYS},
    };
    // Connected to a controller, not to the built-in emulator: playing it stays greyed.
    const auto active = [](const Row& row, bool connected)
    {
        switch (row.active)
        {
            case Row::CONNECTED:
                return connected;
            case Row::NOT_CONNECTED:
                return !connected;
            case Row::ON_DEMO:
                return false;
            case Row::ALWAYS:
            default:
                return true;
        }
    };
    // Nothing to undo, redo or paste yet: those are greyed whatever the link.
    const auto waiting = [](juce::CommandID id)
    { return id == UNDO_COMMAND || id == REDO_COMMAND || id == PASTE_SETTINGS_COMMAND; };
    // The program has the emulator built in; without it the last command is greyed.
    main->connection_prompt().set_demo(&DemoController::make);

    juce::Array<juce::CommandID> ids;
    main->getAllCommands(ids);
    ASSERT_EQ(ids.size(), (int)std::size(rows));

    juce::Array<juce::KeyPress> all_keys;
    for (bool connected : {false, true})
    {
        if (connected)
        {
            ASSERT_TRUE(connect());
        }
        for (size_t i = 0; i < std::size(rows); ++i)
        {
            const auto& row = rows[i];
            SCOPED_TRACE(row.name);
            EXPECT_EQ(ids[(int)i], row.id);
            juce::ApplicationCommandInfo info(row.id);
            main->getCommandInfo(row.id, info);
            EXPECT_EQ(info.shortName, row.name);
            EXPECT_EQ(info.description, row.description);
            EXPECT_EQ(info.categoryName, row.category);
            // Names show on the picture from the start.
            const int ticked = row.id == SHOW_NAMES_COMMAND ? juce::ApplicationCommandInfo::isTicked : 0;
            EXPECT_EQ(info.flags & ~juce::ApplicationCommandInfo::isDisabled, ticked);
            if (row.key == 0)
            {
                EXPECT_TRUE(info.defaultKeypresses.isEmpty());
            }
            else
            {
                EXPECT_EQ(info.defaultKeypresses,
                          juce::Array<juce::KeyPress>(juce::KeyPress(row.key, row.modifiers, 0)));
            }
            EXPECT_EQ((info.flags & juce::ApplicationCommandInfo::isDisabled) == 0,
                      active(row, connected) && !waiting(row.id));
            if (!connected)
            {
                for (const auto& key : info.defaultKeypresses)
                {
                    EXPECT_FALSE(all_keys.contains(key)) << key.getTextDescription();
                    all_keys.add(key);
                }
            }
        }
    }

    // An id of no command leaves the info alone and is not performed.
    juce::ApplicationCommandInfo other(0x3000);
    main->getCommandInfo(0x3000, other);
    EXPECT_TRUE(other.shortName.isEmpty());
    EXPECT_FALSE(main->perform(juce::ApplicationCommandTarget::InvocationInfo(0x3000)));
}

TEST_F(Commands, MenusHoldTheCommandsAndGreyTheDeviceOnesWhileDisconnected)
{
    EXPECT_EQ(main->getMenuBarNames(), juce::StringArray("File", "Edit", "Device", "Help"));
    const std::vector<std::vector<juce::CommandID>> expected = {
        {OPEN_COMMAND, SAVE_COMMAND, SAVE_AS_COMMAND, 0, QUIT_COMMAND},
        {UNDO_COMMAND, REDO_COMMAND, 0, COPY_SETTINGS_COMMAND, PASTE_SETTINGS_COMMAND, 0, BULK_EDIT_COMMAND,
         FOLLOW_COMMAND, SHOW_NAMES_COMMAND},
        {CONNECT_COMMAND, DISCONNECT_COMMAND, SAVE_DEVICE_COMMAND, RESTORE_DEVICE_COMMAND, FACTORY_COMMAND,
         SEND_DEVICE_COMMAND},
        {ABOUT_COMMAND, DEMO_COMMAND, PLAY_DEMO_COMMAND},
        {}};
    main->connection_prompt().set_demo(&DemoController::make);
    for (bool connected : {false, true})
    {
        if (connected)
        {
            ASSERT_TRUE(connect());
        }
        for (size_t index = 0; index < expected.size(); ++index)
        {
            auto menu = main->getMenuForIndex((int)index, {});
            std::vector<juce::CommandID> items;
            for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            {
                const auto& item = it.getItem();
                items.push_back(item.isSeparator ? 0 : item.itemID);
                if (item.isSeparator)
                    continue;
                EXPECT_EQ(item.commandManager, manager);
                // Connect... only while not connected; playing the built-in
                // emulator only while connected to it.
                const bool device = index == 2 && item.itemID != CONNECT_COMMAND;
                const bool enabled = item.itemID == CONNECT_COMMAND ? !connected
                                     : item.itemID == PLAY_DEMO_COMMAND
                                         ? false
                                         : (connected || !device) && item.itemID != UNDO_COMMAND &&
                                               item.itemID != REDO_COMMAND &&
                                               item.itemID != PASTE_SETTINGS_COMMAND;
                EXPECT_EQ(item.isEnabled, enabled) << item.text;
                if (item.itemID == ABOUT_COMMAND)
                {
                    EXPECT_EQ(item.text, "About ZELTA Editor");
                }
            }
            EXPECT_EQ(items, expected[index]) << index;
        }
    }
}

TEST_F(Commands, DeviceCommandsFromMenuKeyAndButton)
{
    struct Row
    {
        juce::CommandID id;
        int request; // command byte sent to the controller, or -1 for none
        int queries;
        const char* caption;
        // The caption when the command replaces settings the editor held: one
        // undo brings them back.
        const char* undoable;
    };
    const Row rows[] = {
        {SAVE_DEVICE_COMMAND, 0x02, 83, "The configuration was saved to your ZELTA and checked", nullptr},
        {RESTORE_DEVICE_COMMAND, 0x03, 83, "The configuration was loaded from your ZELTA successfully",
         "Your ZELTA's saved settings loaded; Undo brings back yours"},
        {FACTORY_COMMAND, 0x01, 83, "The configuration was restored to factory default settings",
         "Factory settings restored on your ZELTA; Undo brings back yours"},
        {DISCONNECT_COMMAND, -1, 0, nullptr, nullptr},
    };
    // Whether the settings the command brings (the memory's, or the factory
    // settings) differ from what the controller, and so the editor, holds now.
    const auto replaces = [this](juce::CommandID id)
    {
        for (auto kind : {Kind::ANALOG, Kind::DIGITAL, Kind::LED})
            for (int i = 0; i < ControllerEmulator::count(kind); ++i)
                if (!(controller->current(kind, i) ==
                      (id == FACTORY_COMMAND ? controller->factory(kind, i) : controller->stored(kind, i))))
                    return true;
        return false;
    };

    for (auto way : {MENU, KEY, BUTTON})
        for (const auto& row : rows)
        {
            SCOPED_TRACE(testing::Message() << "way " << way << ", command " << row.id);

            // While disconnected the command does nothing at all.
            if (main->editor_session().link().state() == CONNECTED)
            {
                main->connection_prompt().disconnect();
                ASSERT_TRUE(
                    pump_until([this] { return main->editor_session().link().state() == DISCONNECTED; }));
            }
            controller->clear_received();
            clear_caption();
            invoke(row.id, way);
            EXPECT_TRUE(controller->received().empty());
            EXPECT_TRUE(caption().isEmpty());

            ASSERT_TRUE(connect());
            pump(50);
            controller->clear_received();
            clear_caption();
            const juce::String caption_expected =
                row.undoable != nullptr && replaces(row.id) ? row.undoable : row.caption;
            invoke(row.id, way);
            if (row.request < 0)
            {
                EXPECT_TRUE(pump_until(
                    [this]
                    { return main->editor_session().link().state() == DISCONNECTED && prompt_shown(); }));
                EXPECT_FALSE(main->editor_session().keep_alive().running());
                continue;
            }
            EXPECT_TRUE(pump_until([&] { return caption() == caption_expected; }, PATIENCE_MS)) << caption();
            EXPECT_TRUE(pump_until([&] { return queries() >= row.queries; }));
            pump(100);
            EXPECT_EQ(requests(row.request), 1);
            EXPECT_EQ(queries(), row.queries);
            // The queries follow the request.
            if (row.queries > 0)
            {
                EXPECT_LT(first(row.request), first(0x08));
            }
        }
}

TEST_F(Commands, StoredAndFactorySettingsReachTheModelAndTheOpenEditor)
{
    ASSERT_TRUE(connect());
    main->panel_view()->select_analog(5);
    auto& editor = *main->control_panel()->analog_editor();
    auto* knob = main->editor_session().configuration().analog(5);
    ASSERT_EQ(knob->number(), 74);

    // Commit what the controller holds now, then change it once the memory has
    // been read back.
    invoke(SAVE_DEVICE_COMMAND, BUTTON);
    EXPECT_TRUE(pump_until(
        [&] { return caption() == "The configuration was saved to your ZELTA and checked"; }, PATIENCE_MS));
    EXPECT_EQ(controller->stored(Kind::ANALOG, 5).number, 74);
    knob->set_number(50);
    pump(50);
    ASSERT_EQ(controller->current(Kind::ANALOG, 5).number, 50);

    invoke(RESTORE_DEVICE_COMMAND, KEY);
    EXPECT_TRUE(pump_until([&] { return knob->number() == 74 && synced(); }));
    EXPECT_TRUE(pump_until([&] { return field_text(editor, "INDEX") == "74"; }));

    invoke(FACTORY_COMMAND, MENU);
    const int factory_number = controller->factory(Kind::ANALOG, 5).number;
    ASSERT_NE(factory_number, 74);
    EXPECT_TRUE(pump_until([&] { return knob->number() == factory_number && synced(); }));
    EXPECT_TRUE(pump_until([&] { return field_text(editor, "INDEX") == juce::String(factory_number); }));
}

// "Save to Device" stores the editor's settings in the controller's memory and
// proves it by reading the memory back; the caption says whether it held.
TEST_F(Commands, SaveToDeviceIsCheckedByReadingTheMemoryBack)
{
    ASSERT_TRUE(connect());
    auto& model = main->editor_session().configuration();
    auto& sync = main->editor_session().synchroniser();
    const SettingId knob{SettingKind::ANALOG, 5};
    const auto* knob_control = ControlList::get().find_analog(5);
    const juce::String checked = "The configuration was saved to your ZELTA and checked";
    // The caption once the command has ended: neither empty nor a progress text.
    const auto ended = [this] { return caption().isNotEmpty() && !caption().contains("..."); };

    const SettingId led{SettingKind::LED, 2};
    struct Case
    {
        const char* what;
        std::function<void(ControllerEmulator&)> fault;
        int commits; // commits the controller received
        juce::String caption;
        bool stored; // the memory holds the knob's new value
    };
    const Case cases[] = {
        {"a good controller", [](ControllerEmulator&) {}, 1, checked, true},
        {"one that loses the first commit", [](ControllerEmulator& c) { c.ignore_commits(1); }, 2, checked,
         true},
        {"one that never stores", [](ControllerEmulator& c) { c.ignore_commits(-1); }, 3,
         "1 setting not stored in your ZELTA's memory after 3 tries: " + SyncTexts::name(knob), false},
        {"one that never reports an LED", [](ControllerEmulator& c) { c.mute(Kind::LED, 2); }, 3,
         "1 setting could not be read back from your ZELTA's memory after 3 tries: " + SyncTexts::name(led),
         true},
    };
    int number = 60;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The user's change: on the controller, not yet in its memory.
        const int before = controller->stored(Kind::ANALOG, 5).number;
        model.analog(5)->set_number(++number);
        ASSERT_TRUE(pump_until([&] { return sync.state(knob) == SettingSync::CONFIRMED; }, PATIENCE_MS));
        ASSERT_NE(before, number);
        controller->ignore_commits(0);
        controller->unmute_all();
        c.fault(*controller);
        controller->clear_received();
        clear_caption();

        invoke(SAVE_DEVICE_COMMAND, BUTTON);
        ASSERT_TRUE(pump_until(ended, PATIENCE_MS)) << caption();
        EXPECT_EQ(caption(), c.caption);
        // Anything short of stored and checked shows as a failure.
        EXPECT_EQ(main->panel_view()->caption_failure(), c.caption != checked);
        EXPECT_EQ(requests(0x02), c.commits);
        EXPECT_EQ(requests(0x03), c.commits);
        EXPECT_EQ(controller->stored(Kind::ANALOG, 5).number, c.stored ? number : before);
        // The editor keeps the user's value whatever the memory holds.
        EXPECT_EQ(model.analog(5)->number(), number);
        EXPECT_EQ(sync.state(knob), c.stored ? SettingSync::CONFIRMED : SettingSync::UNSENT);
        EXPECT_EQ(main->panel_view()->mark(knob_control), c.stored ? ControlMark::NONE : ControlMark::UNSENT);
        EXPECT_EQ(sync.states().count(SettingSync::CONFIRMED),
                  SettingId::COUNT - (c.caption == checked ? 0 : 1));
    }
    // Sent again and never confirmed, the editor's value is marked as not yet on
    // the controller.
    EXPECT_EQ(sync.state(led), SettingSync::UNSENT);
    controller->unmute_all();

    // Another command taking over while the memory is read back: its caption
    // stands, and the commit claims nothing.
    controller->set_reply_delay(400.0);
    clear_caption();
    invoke(SAVE_DEVICE_COMMAND, MENU);
    ASSERT_TRUE(pump_until([&] { return sync.pass() == SyncPass::CHECK; }, PATIENCE_MS));
    invoke(RESTORE_DEVICE_COMMAND, KEY);
    EXPECT_TRUE(pump_until(ended, PATIENCE_MS));
    EXPECT_EQ(caption(), "The configuration was loaded from your ZELTA successfully");
    EXPECT_FALSE(main->editor_session().memory_commit().running());

    // The link going down while the memory is read back: nothing is claimed.
    clear_caption();
    invoke(SAVE_DEVICE_COMMAND, MENU);
    ASSERT_TRUE(pump_until([&] { return sync.pass() == SyncPass::CHECK; }, PATIENCE_MS));
    EXPECT_TRUE(caption().startsWith("Checking your ZELTA's memory... ")) << caption();
    main->connection_prompt().disconnect();
    EXPECT_TRUE(pump_until(ended, PATIENCE_MS));
    EXPECT_EQ(caption(), "The connection to your ZELTA was lost while saving to its memory");
}

TEST_F(Commands, SaveAsksFirstThenWritesSilentlyUnderTheChosenName)
{
    // Save before any file asks for one, as Save As does, offering
    // "Untitled.zelta" in the documents folder; a name typed without the
    // extension is given ".zelta".
    const auto typed = folder.getChildFile("plain");
    const auto chosen = folder.getChildFile("plain.zelta");
    dialog->answers.push_back(typed);
    invoke(SAVE_COMMAND, BUTTON);
    ASSERT_EQ(dialog->requests.size(), 1u);
    EXPECT_TRUE(dialog->requests[0].save);
    EXPECT_EQ(dialog->requests[0].title, "Save file as...");
    EXPECT_EQ(dialog->requests[0].pattern, "*.zelta");
    EXPECT_EQ(
        dialog->requests[0].folder,
        juce::File::getSpecialLocation(juce::File::userDocumentsDirectory).getChildFile("Untitled.zelta"));
    EXPECT_FALSE(typed.exists());
    EXPECT_EQ(chosen.loadFileAsString(), text());
    EXPECT_EQ(remembered(), chosen);
    EXPECT_EQ(caption(), FILE_SAVED);
    EXPECT_TRUE(dialog->replace_questions.isEmpty()) << "no file had the completed name";

    // Now Save writes there without asking.
    main->editor_session().configuration().analog(3)->set_number(99);
    clear_caption();
    invoke(SAVE_COMMAND, KEY);
    EXPECT_EQ(dialog->requests.size(), 1u);
    EXPECT_EQ(chosen.loadFileAsString(), text());
    EXPECT_EQ(caption(), FILE_SAVED);

    // Save As always asks, starting at the file last saved; a cancelled dialog
    // does nothing.
    dialog->answers.push_back({});
    clear_caption();
    invoke(SAVE_AS_COMMAND, MENU);
    ASSERT_EQ(dialog->requests.size(), 2u);
    EXPECT_EQ(dialog->requests[1].folder, chosen);
    EXPECT_TRUE(caption().isEmpty());
    EXPECT_EQ(remembered(), chosen);

    // The name typed again without its extension is the existing file's: the
    // question comes for that name, and a No writes nothing.
    const auto kept = chosen.loadFileAsString();
    main->editor_session().configuration().analog(3)->set_number(42);
    dialog->replace = false;
    dialog->answers.push_back(typed);
    invoke(SAVE_AS_COMMAND, MENU);
    EXPECT_EQ(dialog->replace_questions, juce::StringArray{"plain.zelta"});
    EXPECT_EQ(chosen.loadFileAsString(), kept);
    EXPECT_FALSE(typed.exists());

    // Save As to another file remembers that one; Save then goes there.
    const auto other = folder.getChildFile("other.zelta");
    dialog->answers.push_back(other);
    invoke(SAVE_AS_COMMAND, BUTTON);
    EXPECT_EQ(remembered(), other);
    main->editor_session().configuration().analog(3)->set_number(7);
    const auto before = chosen.loadFileAsString();
    invoke(SAVE_COMMAND, MENU);
    EXPECT_EQ(dialog->requests.size(), 4u);
    EXPECT_EQ(other.loadFileAsString(), text());
    EXPECT_EQ(chosen.loadFileAsString(), before);
}

TEST_F(Commands, AFailedSaveShowsTheFailureAndKeepsTheRememberedFile)
{
    // A file under a regular file can never be written, not even by root.
    const auto blocker = folder.getChildFile("blocker");
    ASSERT_TRUE(blocker.replaceWithText("x"));
    const auto impossible = blocker.getChildFile("config.zelta");

    // With no file remembered, a failed save leaves none remembered: Save asks again.
    const juce::String failed = "config.zelta could not be saved: the folder does not exist";
    dialog->answers.push_back(impossible);
    invoke(SAVE_AS_COMMAND, MENU);
    EXPECT_EQ(caption(), failed);
    EXPECT_TRUE(main->panel_view()->caption_failure());
    EXPECT_EQ(main->file_commands().remembered(), nullptr);
    const auto good = folder.getChildFile("good.zelta");
    dialog->answers.push_back(good);
    invoke(SAVE_COMMAND, KEY);
    EXPECT_EQ(dialog->requests.size(), 2u);
    EXPECT_EQ(remembered(), good);

    // With one remembered, it stays so, and Save writes there silently.
    dialog->answers.push_back(impossible);
    clear_caption();
    invoke(SAVE_AS_COMMAND, BUTTON);
    EXPECT_EQ(caption(), failed);
    EXPECT_EQ(remembered(), good);
    main->editor_session().configuration().digital(2)->set_number(64);
    invoke(SAVE_COMMAND, BUTTON);
    EXPECT_EQ(dialog->requests.size(), 3u);
    EXPECT_EQ(good.loadFileAsString(), text());
    EXPECT_EQ(caption(), FILE_SAVED);
    EXPECT_FALSE(blocker.isDirectory());
}

TEST_F(Commands, AFailedSaveLeavesThePreviousFileExactlyAsItWas)
{
    if (!file_faults::available())
        GTEST_SKIP() << "makes writes fail with the POSIX process limits";
    const auto file = folder.getChildFile("kept.zelta");
    dialog->answers.push_back(file);
    invoke(SAVE_AS_COMMAND, MENU);
    ASSERT_EQ(remembered(), file);
    const auto old_text = file.loadFileAsString();
    ASSERT_GT(old_text.length(), 1000);

    enum Failure
    {
        FULL_DISK,
        UNWRITABLE_FOLDER
    };
    // A write past the process's limit fails as on a full disk, but the disk
    // still has room: the reason is the plain one.
    const juce::String reasons[] = {"writing to the disk failed", "the folder cannot be written"};
    for (auto failure : {FULL_DISK, UNWRITABLE_FOLDER})
    {
        SCOPED_TRACE(failure);
        main->editor_session().configuration().analog(1)->set_number(100 + (int)failure);
        ASSERT_NE(text(), old_text);
        clear_caption();
        {
            std::unique_ptr<file_faults::SizeLimit> full;
            std::unique_ptr<file_faults::UnwritableFolder> locked;
            if (failure == FULL_DISK)
                full = std::make_unique<file_faults::SizeLimit>(512);
            else
                locked = std::make_unique<file_faults::UnwritableFolder>(folder);
            main->file_commands().save(false);
        }
        EXPECT_EQ(caption(), "kept.zelta could not be saved: " + reasons[failure]);
        EXPECT_TRUE(main->panel_view()->caption_failure());
        EXPECT_EQ(file.loadFileAsString(), old_text);
        EXPECT_EQ(remembered(), file);
        // Nothing is left behind.
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
    }

    // The same writer replaces the file once writing works again.
    main->file_commands().save(false);
    EXPECT_EQ(caption(), FILE_SAVED);
    EXPECT_EQ(file.loadFileAsString(), text());
}

TEST(SafeFile, WritesTheTextAsItIs)
{
    const ScratchFolder scratch;
    const auto file = scratch.file("written.zelta");
    const juce::String text = juce::String::fromUTF8("<ZELTA>\n\xc3\xa9\r\n</ZELTA>\n");
    for (int round = 0; round < 2; ++round) // a new file, then over an existing one
    {
        ASSERT_TRUE(replace_file_safely(file, text));
        juce::MemoryBlock data;
        ASSERT_TRUE(file.loadFileAsData(data));
        EXPECT_EQ(data.toString(), text);
        EXPECT_EQ(data.getSize(), text.getNumBytesAsUTF8());
    }
}

// Saving over a symbolic link replaces the file at the end of its links, which
// keeps its permissions, owner and group; the links stay. A save that fails
// leaves that file and the links as they were.
TEST(SafeFile, ReplacesTheFileBehindLinksAndKeepsItsPermissions)
{
    if (!file_faults::available())
        GTEST_SKIP() << "symbolic links and permissions as POSIX has them";
    const ScratchFolder scratch;
    const auto root = scratch.file("links");
    enum Links
    {
        NONE,
        ONE,
        TWO,
        RELATIVE,
        TO_NO_FILE_YET
    };
    const struct
    {
        const char* what;
        Links links;
        int mode;
        int owner; // -1: this process's
    } cases[]{
        {"a plain file", NONE, 0644, -1},
        {"a private file", NONE, 0600, -1},
        {"a file its group reads", NONE, 0640, -1},
        {"a link to a file", ONE, 0600, -1},
        {"a link to a link to a file", TWO, 0640, -1},
        {"a relative link into another folder", RELATIVE, 0604, -1},
        {"a link to a file not there yet", TO_NO_FILE_YET, -1, -1},
        {"another user's file", NONE, 0660, 65534},
    };
    const auto new_text = juce::String::repeatedString("<ZELTA/>\n", 200);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.owner != -1 && !file_faults::can_act_as_another_user())
            continue;
        ASSERT_TRUE(root.deleteRecursively());
        const auto here = root.getChildFile("here"), there = root.getChildFile("there");
        ASSERT_TRUE(here.createDirectory() && there.createDirectory());
        const auto file = there.getChildFile("studio.zelta");
        if (c.links != TO_NO_FILE_YET)
        {
            ASSERT_TRUE(file.replaceWithText("old"));
            ASSERT_TRUE(file_faults::set_attributes(file, c.mode, c.owner, c.owner));
        }
        const auto before = file_faults::attributes_of(file);
        auto saved = here.getChildFile("saved.zelta");
        juce::String link_text;
        switch (c.links)
        {
            case NONE:
                saved = file;
                break;
            case ONE:
            case TO_NO_FILE_YET:
                link_text = file.getFullPathName();
                break;
            case TWO:
                ASSERT_TRUE(juce::File::createSymbolicLink(here.getChildFile("middle.zelta"),
                                                           file.getFullPathName(), false));
                link_text = here.getChildFile("middle.zelta").getFullPathName();
                break;
            case RELATIVE:
                link_text = "../there/studio.zelta";
                break;
        }
        if (link_text.isNotEmpty())
        {
            ASSERT_TRUE(juce::File::createSymbolicLink(saved, link_text, false));
        }
        const auto files_in = [&root]
        {
            return root
                .findChildFiles(juce::File::findFilesAndDirectories, true, "*",
                                juce::File::FollowSymlinks::no)
                .size();
        };
        const auto count = files_in();

        // A full disk: the file and the links stay as they were.
        {
            const file_faults::SizeLimit full(512);
            EXPECT_FALSE(replace_file_safely(saved, new_text));
        }
        EXPECT_EQ(file.existsAsFile() ? file.loadFileAsString() : juce::String("(none)"),
                  c.links == TO_NO_FILE_YET ? "(none)" : "old");
        EXPECT_EQ(files_in(), count);

        ASSERT_TRUE(replace_file_safely(saved, new_text));
        EXPECT_EQ(file.loadFileAsString(), new_text);
        if (link_text.isNotEmpty())
        {
            EXPECT_TRUE(saved.isSymbolicLink());
            EXPECT_EQ(saved.getNativeLinkedTarget(), link_text);
            EXPECT_EQ(saved.loadFileAsString(), new_text);
        }
        const auto after = file_faults::attributes_of(file);
        if (c.links != TO_NO_FILE_YET)
        {
            EXPECT_EQ(after.mode, c.mode);
            EXPECT_EQ(after.owner, before.owner);
            EXPECT_EQ(after.group, before.group);
        }
        // Nothing is left behind, and nothing is added but a file not there before.
        EXPECT_EQ(files_in(), count + (c.links == TO_NO_FILE_YET ? 1 : 0));
    }
    root.deleteRecursively();
}

// A file the save may not replace is written into itself, keeping its owner and
// permissions: another user's file in a folder whose sticky bit keeps others
// from replacing it (saved through a link to it), and a file in a folder where
// no file can be made beside it. Where the file may not be written either, the
// save fails and leaves it as it was.
TEST(SafeFile, WritesIntoAFileItMayNotReplace)
{
    if (!file_faults::can_act_as_another_user())
        GTEST_SKIP() << "acts as another user, which needs root on POSIX";
    enum Folder
    {
        STICKY,
        UNWRITABLE
    };
    const auto new_text = juce::String::repeatedString("<ZELTA/>\n", 200);
    for (const auto kind : {STICKY, UNWRITABLE})
    {
        SCOPED_TRACE(kind == STICKY ? "a sticky folder" : "a folder no file can be made in");
        const ScratchFolder scratch;
        const auto& folder = scratch.folder();
        const auto file = folder.getChildFile("shared.zelta");
        const auto link = folder.getChildFile("link.zelta");
        if (kind == STICKY)
        {
            ASSERT_TRUE(juce::File::createSymbolicLink(link, file.getFullPathName(), false));
        }
        for (const int mode : {0666, 0644})
        {
            SCOPED_TRACE(mode);
            ASSERT_TRUE(file.replaceWithText("old"));
            ASSERT_TRUE(file_faults::set_attributes(file, mode));
            const auto before = file_faults::attributes_of(file);
            bool saved = false;
            {
                std::unique_ptr<file_faults::StickyFolder> sticky;
                std::unique_ptr<file_faults::UnwritableFolder> locked;
                if (kind == STICKY)
                    sticky = std::make_unique<file_faults::StickyFolder>(folder);
                else
                    locked = std::make_unique<file_faults::UnwritableFolder>(folder);
                saved = replace_file_safely(kind == STICKY ? link : file, new_text);
            }
            const bool writable = mode == 0666;
            EXPECT_EQ(saved, writable);
            EXPECT_EQ(file.loadFileAsString(), writable ? new_text : "old");
            const auto after = file_faults::attributes_of(file);
            EXPECT_EQ(after.inode, before.inode);
            EXPECT_EQ(after.mode, mode);
            EXPECT_EQ(after.owner, before.owner);
            EXPECT_EQ(link.isSymbolicLink(), kind == STICKY);
            EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories),
                      kind == STICKY ? 2 : 1);
        }
    }
}

// The bytes of a file become text as the framework reads files: UTF-8 without or
// with its byte-order mark, UTF-16 with one, other bytes as Windows-1252.
TEST(SafeFile, ReadsEveryKindOfTextFile)
{
    const ScratchFolder scratch;
    const auto file = scratch.file("read.zelta");
    const struct
    {
        const char* what;
        std::vector<unsigned char> bytes;
        juce::String text;
    } cases[]{
        {"empty", {}, ""},
        // Found by the file reader's fuzzer: the framework's conversion read a byte
        // past such a file's data.
        {"only a byte-order mark", {0xef, 0xbb, 0xbf}, ""},
        {"UTF-8 with its mark",
         {0xef, 0xbb, 0xbf, '<', 0xc3, 0xa9, '>'},
         juce::String::fromUTF8("<\xc3\xa9>")},
        {"UTF-16 with its mark", {0xff, 0xfe, '<', 0, 0xe9, 0, '>', 0}, juce::String::fromUTF8("<\xc3\xa9>")},
        {"Windows-1252", {'<', 0xe9, '>'}, juce::String::fromUTF8("<\xc3\xa9>")},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(file.deleteFile());
        {
            juce::FileOutputStream out(file);
            ASSERT_TRUE(out.openedOk()) << c.what;
            if (!c.bytes.empty())
            {
                ASSERT_TRUE(out.write(c.bytes.data(), c.bytes.size())) << c.what;
            }
        }
        juce::String text = "not read";
        EXPECT_TRUE(read_file_safely(file, 100, text)) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
    }
    file.deleteFile();
}

// A save cut short between writing and renaming leaves its temporary file behind:
// hidden, and not one the configuration file chooser lists.
TEST(SafeFile, TheTemporaryFileIsHiddenFromTheChooser)
{
    const ScratchFolder scratch;
    const auto target = scratch.file("studio.zelta");
    const juce::WildcardFileFilter chooser_filter("*.zelta", "*", "configurations");
    const auto first = temporary_sibling(target);
    EXPECT_EQ(first.getParentDirectory(), target.getParentDirectory());
    EXPECT_TRUE(first.getFileName().startsWith(".")) << first.getFileName();
    EXPECT_TRUE(first.isHidden());
    EXPECT_FALSE(chooser_filter.isFileSuitable(first)) << first.getFileName();
    EXPECT_NE(temporary_sibling(target), first);
}

TEST_F(Commands, OpeningAFileShowsItInTheOpenEditorsAndSendsNothing)
{
    ASSERT_TRUE(connect());
    main->panel_view()->select_digital(6);
    auto& button_editor = *main->control_panel()->digital_editor();
    auto& led_editor = *main->control_panel()->led_editor();
    pump(50);

    // A configuration that differs from the editor's in the shown button and LED.
    Model other(nullptr);
    ASSERT_TRUE(other.read(text()));
    other.digital(6)->set_number(12);
    other.led(6)->set_number(13);
    other.analog(0)->set_number(14);
    const auto file = folder.getChildFile("other.zelta");
    ASSERT_TRUE(file.replaceWithText(other.write()));
    controller->clear_received();

    dialog->answers.push_back(file);
    invoke(OPEN_COMMAND, KEY);
    ASSERT_EQ(dialog->requests.size(), 1u);
    EXPECT_FALSE(dialog->requests[0].save);
    EXPECT_EQ(dialog->requests[0].title, "Select file to load...");
    EXPECT_EQ(dialog->requests[0].pattern, "*.zelta");
    EXPECT_EQ(dialog->requests[0].folder, juce::File::getSpecialLocation(juce::File::userDocumentsDirectory));
    EXPECT_EQ(text(), other.write());
    EXPECT_EQ(remembered(), file);
    // Nothing was sent: the caption says how to send the three settings that
    // differ, which the picture marks.
    EXPECT_EQ(caption(), FILE_LOADED + "; 3 settings differ from your ZELTA: Device menu, Send to ZELTA");
    EXPECT_EQ(main->panel_view()->mark(ControlList::get().find_digital(6)), ControlMark::UNSENT);
    EXPECT_EQ(main->panel_view()->mark(ControlList::get().find_analog(0)), ControlMark::UNSENT);
    EXPECT_EQ(main->panel_view()->mark(ControlList::get().find_analog(1)), ControlMark::NONE);
    EXPECT_EQ(led_editor.note_text(), "NOT YET ON ZELTA");
    EXPECT_EQ(field_text(button_editor, "NUMBER"), "12");
    EXPECT_EQ(field_text(led_editor, "NUMBER"), "13");
    pump(100);
    EXPECT_EQ(controller->received().size(), (size_t)requests(0x15)); // pings only
    EXPECT_EQ(main->editor_session().configuration().digital(6)->number(), 12);

    // Switching to an analog control shows the file's value as well.
    main->panel_view()->select_analog(0);
    EXPECT_EQ(field_text(*main->control_panel()->analog_editor(), "INDEX"), "14");
}

TEST_F(Commands, AFileThatCannotBeOpenedChangesNothing)
{
    const auto remembered_before = folder.getChildFile("mine.zelta");
    dialog->answers.push_back(remembered_before);
    invoke(SAVE_AS_COMMAND, MENU);
    ASSERT_EQ(remembered(), remembered_before);
    main->editor_session().configuration().analog(2)->set_number(55);
    const auto model_before = text();

    const auto not_xml = folder.getChildFile("text.zelta");
    ASSERT_TRUE(not_xml.replaceWithText("not a configuration"));
    const auto empty = folder.getChildFile("empty.zelta");
    ASSERT_TRUE(empty.replaceWithText("<ZELTA/>"));
    const auto truncated = folder.getChildFile("truncated.zelta");
    ASSERT_TRUE(
        truncated.replaceWithText(model_before.upToFirstOccurrenceOf("<LED id=\"23\"", false, false)));
    // Crafted files: nested deep enough to exhaust the parser's stack, an entity
    // that expands itself, and a valid configuration followed by zero bytes up to
    // eight megabytes, which a reader that stops at the first zero would take.
    const auto deep = folder.getChildFile("deep.zelta");
    {
        juce::FileOutputStream out(deep);
        for (int level = 0; level < 300000; ++level)
            out << "<a>";
    }
    const auto entity = folder.getChildFile("entity.zelta");
    ASSERT_TRUE(entity.replaceWithText("<!DOCTYPE ZELTA [<!ENTITY e \"&1e;\">]>" +
                                       model_before.fromFirstOccurrenceOf("?>", false, false)
                                           .replaceFirstOccurrenceOf("name=\"\"", "name=\"&e;\"")));
    const auto padded = folder.getChildFile("padded.zelta");
    {
        juce::FileOutputStream out(padded);
        out << model_before;
        out.setPosition(8 * 1024 * 1024);
        out.writeByte(0);
    }
    // Each caption names the file and the first thing wrong with it.
    const juce::String not_a_configuration = " is not a configuration: ";
    const struct
    {
        juce::File file;
        juce::String caption;
    } cases[] = {
        {not_xml, "text.zelta" + not_a_configuration + "it is not XML"},
        {empty, "empty.zelta" + not_a_configuration + "it has no Slider 1 (Analog id 0)"},
        {truncated, "truncated.zelta" + not_a_configuration + "it ends before LED 24"},
        {folder.getChildFile("missing.zelta"), "missing.zelta could not be opened: it does not exist"},
        {folder, folder.getFileName() + " could not be opened: it is a folder"},
        {deep, "deep.zelta" + not_a_configuration + "its elements are nested deeper than 16 levels"},
        {entity, "entity.zelta" + not_a_configuration +
                     "it has a document type definition (a configuration has none)"},
        {padded, "padded.zelta" + not_a_configuration + "it is 8.0 MB (a configuration is under 1 MB)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file.getFileName());
        clear_caption();
        dialog->answers.push_back(c.file);
        invoke(OPEN_COMMAND, BUTTON);
        EXPECT_EQ(caption(), c.caption);
        EXPECT_TRUE(main->panel_view()->caption_failure());
        EXPECT_EQ(text(), model_before);
        EXPECT_EQ(remembered(), remembered_before);
    }

    // A cancelled dialog does nothing; a later Save goes to the remembered file.
    dialog->answers.push_back({});
    clear_caption();
    invoke(OPEN_COMMAND, MENU);
    EXPECT_TRUE(caption().isEmpty());
    invoke(SAVE_COMMAND, MENU);
    EXPECT_EQ(remembered_before.loadFileAsString(), model_before);
}

TEST_F(Commands, AboutBoxShowsAboveThePromptWithTheFirmwareText)
{
    Host host(*main, main->ideal_width(), main->ideal_height());
    main->setBounds(0, 0, main->ideal_width(), main->ideal_height());
    auto& box = *main->about_box().box();
    auto& about = *main->about_box().component();
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(box.getWidth(), 319);
    EXPECT_EQ(box.getHeight(), 395);

    // Blue text in the version line and, once a controller answered, in the
    // firmware line.
    const auto blue_in = [&box](int top)
    {
        const auto image = box.createComponentSnapshot(box.getLocalBounds());
        int n = 0;
        for (int y = top; y < top + 11; ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += image.getPixelAt(x, y) == BLUE_COLOUR ? 1 : 0;
        return n;
    };

    // Before any controller answered: the version and an empty firmware line,
    // above the connect prompt.
    invoke(ABOUT_COMMAND, BUTTON);
    ASSERT_TRUE(about.isVisible());
    EXPECT_TRUE(prompt_shown());
    EXPECT_GT(main->getIndexOfChildComponent(&about),
              main->getIndexOfChildComponent(main->connection_prompt().dialog()));
    EXPECT_EQ(about.getBounds(), main->getLocalBounds());
    EXPECT_TRUE(box.firmware_text().isEmpty());
    EXPECT_GT(blue_in(180), 0);
    EXPECT_EQ(blue_in(202), 0);

    // A click on the veil does nothing; a click on the box closes it.
    click_at(about, {3, 3});
    EXPECT_TRUE(about.isVisible());
    click(box);
    EXPECT_FALSE(about.isVisible());
    EXPECT_TRUE(prompt_shown());

    // After a controller answered, its firmware text; it stays after it went.
    controller->set_firmware("ZELTA FW 2.7");
    ASSERT_TRUE(connect());
    main->connection_prompt().disconnect();
    ASSERT_TRUE(pump_until([this] { return prompt_shown(); }));
    invoke(ABOUT_COMMAND, MENU);
    ASSERT_TRUE(about.isVisible());
    EXPECT_EQ(box.firmware_text(), "ZELTA FW 2.7");
    EXPECT_GT(blue_in(202), 0);
    click(box);
    EXPECT_FALSE(about.isVisible());
}

TEST(ActionButtons, TwoColumnsFlushWithBothEdges)
{
    struct Row
    {
        const char* top_left;
        const char* top_right;
        const char* bottom_left;
        const char* bottom_right;
        int button_width;
        int group_width;
        int gap;
    };
    ComputerButtons computer;
    MachineButtons machine;
    const std::pair<juce::Component*, Row> cases[] = {
        {&computer, {"OPEN", "ABOUT", "SAVE", "SAVE AS", 91, 188, 6}},
        {&machine, {"LOAD FROM ZELTA", "SAVE TO ZELTA", "DISCONNECT ZELTA", "RESET TO DEFAULT", 140, 288, 8}},
    };
    for (const auto& [group, row] : cases)
    {
        group->setSize(row.group_width, 100);
        const int w = row.button_width;
        const int right = w + row.gap;
        EXPECT_EQ(button(*group, row.top_left)->getBounds(), juce::Rectangle<int>(0, 0, w, 30));
        EXPECT_EQ(button(*group, row.top_right)->getBounds(), juce::Rectangle<int>(right, 0, w, 30));
        EXPECT_EQ(button(*group, row.bottom_left)->getBounds(), juce::Rectangle<int>(0, 35, w, 30));
        EXPECT_EQ(button(*group, row.bottom_right)->getBounds(), juce::Rectangle<int>(right, 35, w, 30));
        EXPECT_EQ(group->getNumChildComponents(), 4);
    }
}

TEST(CommandWindow, MenuBarInTheWindowAndTheContentKeepsItsSize)
{
    MainWindow window;
    auto* content = window.main_component();
    auto* bar = window.getMenuBarComponent();
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(bar->getHeight(), 0);
    EXPECT_EQ(content->getBounds(), juce::Rectangle<int>(0, bar->getHeight(), 1112, 626));
    EXPECT_EQ(window.getHeight(), 626 + bar->getHeight());
    EXPECT_EQ(get_command_manager()->getFirstCommandTarget(OPEN_COMMAND), content);
    EXPECT_NE(get_command_manager()->getCommandForID(RESTORE_DEVICE_COMMAND), nullptr);

    // The buttons sit in the panel's sections.
    auto* panel = content->control_panel();
    EXPECT_TRUE(panel->machine_group()->isVisible());
    EXPECT_NE(panel->machine_group()->getParentComponent(), nullptr);
    EXPECT_EQ(panel->computer_group()->getWidth(), 188);
    EXPECT_EQ(panel->machine_group()->getWidth(), 288);

    // A key press reaches the commands through the window, also from a focused
    // text field of an editor.
    auto scripted = std::make_unique<ScriptedDialog>();
    auto* dialog = scripted.get();
    dialog->answers.push_back({});
    content->file_commands().set_dialog(std::move(scripted));
    window.start();
    ASSERT_TRUE(pump_until([&window] { return window.isShowing(); }));
    auto* field = find<juce::TextEditor>(*panel->analog_editor(), "MIDI_CHANNEL");
    ASSERT_NE(field, nullptr);
    field->grabKeyboardFocus();
    window.getPeer()->handleKeyPress(juce::KeyPress('O', CMD, 0));
    EXPECT_TRUE(pump_until([dialog] { return dialog->requests.size() == 1; }));
    window.stop();
}

// The program's window on virtual ports with the emulator behind them, the way a
// user has it: the window has the system's keyboard focus, the editor is connected
// with every setting read, and a click has put the keyboard focus into Knob 4's
// MIDI CHANNEL field. Its file dialogs answer from a script; one may turn the
// message loop while it is open, as the platform's chooser does.
class EditorWindow : public testing::Test
{
protected:
    struct LoopingDialog : ScriptedDialog
    {
        juce::File choose_to_open(const juce::String& title, const juce::File& folder,
                                  const juce::String& pattern) override
        {
            const auto file = answer({false, title, folder, pattern});
            if (!open && while_open)
            {
                open = true;
                while_open();
                open = false;
            }
            return file;
        }
        std::function<void()> while_open;
        bool open = false;
    };

    void SetUp() override
    {
        if (!xdotool_reaches_windows())
            GTEST_SKIP() << "sends its keys through the X server with xdotool";
        ports->add_device("Midi Through", [](const juce::MidiMessage&) {});
        controller = std::make_unique<VirtualController>(*ports, "ZELTA");
        window = std::make_unique<MainWindow>(ports);
        content = window->main_component();
        auto looping = std::make_unique<LoopingDialog>();
        dialog = looping.get();
        content->file_commands().set_dialog(std::move(looping));
        window->start();
        ASSERT_TRUE(pump_until([this] { return window->isShowing(); }, PATIENCE_MS));
        ASSERT_TRUE(xdotool({"windowfocus", "--sync", window_id(*window)}));

        // Connected, with every setting read: the last LED, read last, is set apart.
        controller->set_current(Kind::LED, 23, {4, NOTE_BYTE, 99, 0, 0});
        content->connection_prompt().on_midi_connect(1, 1);
        ASSERT_TRUE(pump_until([this]
                               { return content->editor_session().configuration().led(23)->number() == 99; },
                               PATIENCE_MS));
        content->panel_view()->select_analog(3);
        field = find<juce::TextEditor>(*content->control_panel()->analog_editor(), "MIDI_CHANNEL");
        ASSERT_NE(field, nullptr);
        // The click comes after the window has taken the system's focus, so the
        // field keeps it (a window that gains it later gives it to itself).
        ASSERT_TRUE(click_in(*window, *field));
        ASSERT_TRUE(pump_until([this] { return field->hasKeyboardFocus(false); }, PATIENCE_MS));
    }

    void TearDown() override
    {
        if (window != nullptr)
            window->stop();
    }

    // The messages with this command byte the controller received.
    int count(int command) const
    {
        int n = 0;
        for (const auto& m : controller->received())
            n += m.isSysEx() && m.getSysExDataSize() > 4 && m.getSysExData()[4] == command;
        return n;
    }

    std::shared_ptr<VirtualMIDIPorts> ports = std::make_shared<VirtualMIDIPorts>();
    std::unique_ptr<VirtualController> controller;
    std::unique_ptr<MainWindow> window;
    MainComponent* content = nullptr;
    LoopingDialog* dialog = nullptr;
    juce::TextEditor* field = nullptr;
};

// Every key of the command table, pressed as a real key while an editor's field
// has the keyboard focus, performs its command: the field takes none of them, and
// command+V pastes nothing into it.
TEST_F(EditorWindow, CommandKeysFromAFocusedFieldReachTheCommands)
{
    juce::SystemClipboard::copyTextToClipboard("12");
    struct Row
    {
        const char* keys;
        std::function<bool()> done;
    };
    const Row rows[]{
        // Save to Device ends with its own reload, which checks the memory.
        {"ctrl+v",
         [&] {
             return count(0x02) == 1 && count(0x03) == 1 &&
                    !content->editor_session().memory_commit().running();
         }},
        {"ctrl+r", [&] { return count(0x03) == 2; }},
        {"ctrl+f", [&] { return count(0x01) == 1; }},
        {"ctrl+o", [&] { return dialog->requests.size() == 1 && !dialog->requests.back().save; }},
        {"ctrl+s", [&] { return dialog->requests.size() == 2 && dialog->requests.back().save; }},
        {"ctrl+shift+s", [&] { return dialog->requests.size() == 3 && dialog->requests.back().save; }},
        {"ctrl+d", [&] { return content->editor_session().link().state() == DISCONNECTED; }},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.keys);
        const auto before = field->getText();
        const auto settings_before = count(0x07);
        const auto channel_before = content->editor_session().configuration().analog(3)->midi_channel();
        dialog->answers.push_back({});
        ASSERT_TRUE(field->hasKeyboardFocus(false));
        ASSERT_TRUE(xdotool({"key", row.keys}));
        EXPECT_TRUE(pump_until(row.done, PATIENCE_MS));
        if (juce::String(row.keys) == "ctrl+v")
        {
            EXPECT_EQ(field->getText(), before);
            EXPECT_EQ(count(0x07), settings_before);
            EXPECT_EQ(content->editor_session().configuration().analog(3)->midi_channel(), channel_before);
        }
    }
}

// A file chooser of the platform may run the message loop while it is open, as
// the Linux one does. Meanwhile the editor takes no input: a second OPEN, keys
// into a field and clicks on its buttons all come to nothing, and once the
// chooser has closed the window takes input again.
TEST_F(EditorWindow, WhileAFileChooserIsOpenTheEditorTakesNoInput)
{
    struct Clicks : juce::MouseListener
    {
        void mouseDown(const juce::MouseEvent&) override { ++downs; }
        int downs = 0;
    };
    auto* save_as = button(*content->control_panel()->computer_group(), "SAVE AS");
    ASSERT_NE(save_as, nullptr);
    const auto settings_before = count(0x07);
    const auto text_before = field->getText();

    Clicks clicks;
    bool inside = false;
    dialog->while_open = [&]
    {
        inside = true;
        // Whatever takes the clicks now tells when the last of them was handled.
        auto* modal = juce::Component::getCurrentlyModalComponent();
        EXPECT_NE(modal, nullptr) << "the window is not blocked";
        auto& marker = modal != nullptr ? *modal : static_cast<juce::Component&>(*save_as);
        marker.addMouseListener(&clicks, false);
        // The platform's chooser turns the message loop while the user types and
        // clicks in the editor's window.
        EXPECT_TRUE(xdotool({"key", "ctrl+o"}));
        EXPECT_TRUE(xdotool({"type", "--delay", "40", "9"}));
        EXPECT_TRUE(click_in(*window, *save_as));
        // The click, the last of them, has been handled: so has everything before it.
        EXPECT_TRUE(pump_until([&] { return clicks.downs > 0; }, PATIENCE_MS));
        marker.removeMouseListener(&clicks);
    };
    dialog->answers.push_back({});
    dialog->answers.push_back({});
    ASSERT_TRUE(xdotool({"key", "ctrl+o"}));
    ASSERT_TRUE(pump_until([&] { return inside && !dialog->open; }, PATIENCE_MS));

    EXPECT_EQ(dialog->requests.size(), 1u) << "a second chooser opened";
    EXPECT_EQ(field->getText(), text_before);
    EXPECT_EQ(count(0x07), settings_before);

    // Closed, the window takes input again: the focus is where it was.
    ASSERT_TRUE(xdotool({"key", "ctrl+o"}));
    EXPECT_TRUE(pump_until([&] { return dialog->requests.size() == 2; }, PATIENCE_MS));
}

// Tried while connected to a controller: the editor leaves it for the emulator,
// and stays there.
TEST_F(Commands, TryWithoutAZeltaWhileConnectedStaysWithTheEmulator)
{
    main->connection_prompt().set_demo(&DemoController::make);
    ASSERT_TRUE(connect());
    invoke(DEMO_COMMAND, MENU);
    ASSERT_TRUE(connected_at_rest());
    EXPECT_TRUE(main->connection_prompt().in_demo());
    EXPECT_EQ(main->editor_session().link().state(), CONNECTED);
    EXPECT_EQ(main->editor_session().link().inputs(), juce::StringArray(DemoController::NAME));
    EXPECT_EQ(caption(), "Connected! This is the ZELTA emulator built into the editor");
}

TEST_F(Commands, TryWithoutAZeltaConnectsToTheBuiltInEmulatorUntilDisconnected)
{
    main->connection_prompt().set_demo(&DemoController::make);
    invoke(DEMO_COMMAND, MENU);
    ASSERT_TRUE(connected_at_rest());
    EXPECT_TRUE(main->connection_prompt().in_demo());
    EXPECT_FALSE(prompt_shown());
    EXPECT_EQ(caption(), "Connected! This is the ZELTA emulator built into the editor");
    EXPECT_EQ(main->editor_session().link().inputs(), juce::StringArray(DemoController::NAME));
    EXPECT_EQ(main->editor_session().synchroniser().states().count(SettingSync::CONFIRMED), SettingId::COUNT);
    main->about_box().show();
    EXPECT_EQ(main->about_box().box()->firmware_text(), "1.4.2 (built-in emulator)");
    main->about_box().close();

    // Every feature works against it: an edit is read back and confirmed.
    main->editor_session().configuration().analog(3)->set_number(77);
    ASSERT_TRUE(pump_until(
        [this] {
            return main->editor_session().synchroniser().state({SettingKind::ANALOG, 3}) ==
                   SettingSync::CONFIRMED;
        },
        10000));

    // Disconnecting leaves it: the prompt lists the real ports again.
    invoke(DISCONNECT_COMMAND, MENU);
    ASSERT_TRUE(pump_until([this] { return prompt_shown(); }, 10000));
    EXPECT_FALSE(main->connection_prompt().in_demo());
    EXPECT_EQ(list(*main->connection_prompt().port_chooser(), 0)->getItemText(1), "ZELTA");
    ASSERT_TRUE(connect());
    EXPECT_EQ(caption(), "Connected!");
}
