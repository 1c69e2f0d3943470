#include "app/MainComponent.h"

#include "chrome/Commands.h"
#include "chrome/Palette.h"
#include "device/SystemMIDIPorts.h"
#include "layout/ControlList.h"

MainComponent::MainComponent() : MainComponent(std::make_shared<SystemMIDIPorts>()) {}

MainComponent::MainComponent(std::shared_ptr<MIDIPorts> midi_ports)
    : session(std::make_unique<EditorSession>(std::move(midi_ports)))
    , announcer(std::make_unique<Announcer>())
    , editor(std::make_unique<EditorComponent>(this))
    , panel(std::make_unique<PanelComponent>())
    , status(std::make_unique<StatusCaption>(*editor, *announcer))
    , marks(std::make_unique<PictureMarks>(*session, *editor, *panel))
    , names(std::make_unique<PictureNames>(*session, *editor, *status))
    , connection(std::make_unique<ConnectionPrompt>(*session, *status))
    , live(std::make_unique<LivePicture>(*session, *editor, *panel, *status,
                                         [this] { return dialog_showing(); }))
    , files(std::make_unique<FileCommands>(*session, *this, *status,
                                           [this]
                                           {
                                               panel->refresh();
                                               marks->set_configured();
                                               names->update();
                                           }))
    , edits(std::make_unique<EditCommands>(*session, *status))
    , device(std::make_unique<DeviceCommands>(*session, *status, *connection, *files))
    , commands(std::make_unique<CommandTable>(make_commands()))
    , about_dialog(std::make_unique<AboutDialog>(*session, *connection))
    , bulk_dialog(std::make_unique<BulkDialog>(*edits))
    , title(std::make_unique<WindowTitle>(*session, *files))
    , quitting(std::make_unique<QuitQuestion>(*session, *files, *device))
    , narrator(std::make_unique<Narrator>(*session, *editor, *announcer))
    , focus_ring(std::make_unique<FocusRing>(*this))
{
    // It fills every pixel it owns, so nothing under it is painted.
    setOpaque(true);
    setFocusContainerType(FocusContainerType::keyboardFocusContainer);
    editor->on_enter = [this] { panel->focus_first_field(); };
    panel->on_escape = [this]
    {
        FocusRing::key_moved();
        editor->grabKeyboardFocus();
    };
    connection->dialog()->setTitle("Connect to a ZELTA");
    // Put aside, the prompt leaves the keyboard to the picture.
    connection->on_put_aside = [this] { editor->grabKeyboardFocus(); };
    about_dialog->component()->setTitle("About ZELTA Editor");
    device->dialog()->setTitle("Send to ZELTA");
    bulk_dialog->component()->setTitle("Bulk edit");
    quitting->dialog()->setTitle("Quit");
    files->on_kept = [this] { title->update(); };
    editor->select_analog(0);
    addAndMakeVisible(editor.get());
    addAndMakeVisible(panel.get());
    addChildComponent(connection->dialog());
    addChildComponent(about_dialog->component());
    addChildComponent(device->dialog());
    addChildComponent(bulk_dialog->component());
    addChildComponent(quitting->dialog());
    juce::Desktop::getInstance().addFocusChangeListener(this);
    // Every command given ends a failure the caption still shows.
    get_command_manager()->addListener(status.get());
    session->add_listener(this);
    connection->connect();
}

MainComponent::~MainComponent()
{
    juce::Desktop::getInstance().removeFocusChangeListener(this);
    get_command_manager()->removeListener(status.get());
    session->remove_listener(this);
    session->keep_alive().stop();
}

void MainComponent::paint(juce::Graphics& g)
{
    g.fillAll(DARK_COLOUR);
}

void MainComponent::resized()
{
    const int iw = editor->image_width();
    const int ih = editor->image_height();
    editor->setBounds(6, 6, iw, ih);
    panel->setBounds(6, ih + 12, iw, getHeight() - ih - 18);
    connection->dialog()->setBounds(getLocalBounds());
    about_dialog->component()->setBounds(getLocalBounds());
    device->dialog()->setBounds(getLocalBounds());
    bulk_dialog->component()->setBounds(getLocalBounds());
    quitting->dialog()->setBounds(getLocalBounds());
}

void MainComponent::on_select_analog(int id)
{
    panel->settle_typing();
    session->history().break_step();
    panel->edit(id, session->configuration().analog(id), !editor->keeps_focus());
    marks->show_notes();
    if (const auto* control = editor->selected())
        narrator->selected(*control);
}

void MainComponent::on_select_digital(int id)
{
    panel->settle_typing();
    session->history().break_step();
    panel->edit(id, session->configuration().digital(id), session->configuration().led(id),
                !editor->keeps_focus());
    marks->show_notes();
    if (const auto* control = editor->selected())
        narrator->selected(*control);
}

bool MainComponent::dialog_showing() const
{
    return open_dialog() != nullptr;
}

// The dialog shown last is in front.
juce::Component* MainComponent::open_dialog() const
{
    for (int i = getNumChildComponents(); --i >= 0;)
    {
        auto* child = getChildComponent(i);
        if (child->isVisible() &&
            (child == connection->dialog() || child == about_dialog->component() ||
             child == device->dialog() || child == bulk_dialog->component() || child == quitting->dialog()))
            return child;
    }
    return nullptr;
}

std::unique_ptr<juce::ComponentTraverser> MainComponent::createKeyboardFocusTraverser()
{
    return std::make_unique<FocusOrder>(*this, *editor, [this] { return open_dialog(); });
}

void MainComponent::take_focus_from_window()
{
    FocusRing::key_moved();
    if (auto* dialog = open_dialog())
        dialog->grabKeyboardFocus();
    else
        editor->grabKeyboardFocus();
}

void MainComponent::enable_auto_connect(std::unique_ptr<PortMemory> memory)
{
    // The memory also keeps whether the picture follows the hardware.
    live->remember_in(*memory);
    // The move leaves memory null, so the live picture had to be given its reference first. That
    // reference stays good only while the connection keeps the object.
    connection->enable_auto_connect(std::move(memory));
}

// The parts of the window hear of the link from here, in this order, rather
// than as listeners of their own (the session tells its listeners last added
// first). CONNECTED: the prompt hides and the caption says so, before the
// synchroniser starts its pass. DISCONNECTED: the link is back on its own ports
// and the automatic connection knows, the send question and the live picture go,
// and the prompt comes back last, since the automatic connection may open a pair
// from it at once.
void MainComponent::on_link_state(MIDIState state)
{
    connection->on_link_state(state);
    if (state == DISCONNECTED)
    {
        device->on_link_down();
        live->clear();
        connection->on_link_down();
    }
}

void MainComponent::globalFocusChanged(juce::Component*)
{
    // Typing into another field, or into the same one again, is a new step.
    session->history().break_step();
}

CommandTable MainComponent::make_commands()
{
    constexpr int CMD = juce::ModifierKeys::commandModifier;
    constexpr int SHIFT = juce::ModifierKeys::shiftModifier;
    // The device commands are active only while the link is connected, so the
    // manager never performs them otherwise.
    const auto connected = [this] { return session->link().state() == CONNECTED; };
    auto& history = session->history();
    // In the order the commands are registered; the menus list them in this order.
    std::vector<CommandTable::Row> rows = {
        {OPEN_COMMAND, "Open...", "Open a document", "File", 'O', CMD, "File", false, nullptr,
         [this] { files->open(); }},
        {SAVE_COMMAND, "Save", "Save a document", "File", 'S', CMD, "File", false, nullptr,
         [this] { files->save(false); }},
        {SAVE_AS_COMMAND, "Save As...", "Save a document to a new file", "File", 'S', CMD | SHIFT, "File",
         false, nullptr, [this] { files->save(true); }},
        {QUIT_COMMAND, "Quit", "Quit the editor", "File", 'Q', CMD, "File", true, nullptr,
         [this] { request_quit(); }},
        {ABOUT_COMMAND, "About", "About...", "File", 0, 0, "Help", false, "About ZELTA Editor",
         [this] { about_dialog->show(); }},
        {CONNECT_COMMAND, "Connect...", "Show the connect prompt to pick the ZELTA's ports", "Device", 0, 0,
         "Device", false, nullptr, [this] { connection->connect(); }, [connected] { return !connected(); }},
        {DISCONNECT_COMMAND, "Disconnect", "Break connection with device", "Device", 'D', CMD, "Device",
         false, nullptr, [this] { connection->disconnect(); }, connected},
        {SAVE_DEVICE_COMMAND, "Save to Device", "Commit settings to device memory", "Device", 'V', CMD,
         "Device", false, nullptr, [this] { device->save_all(); }, connected},
        {RESTORE_DEVICE_COMMAND, "Restore Device", "Restore settings from device memory", "Device", 'R', CMD,
         "Device", false, nullptr, [this] { device->load_all(); }, connected},
        {FACTORY_COMMAND, "Restore to Factory", "Restore all settings to factory defaults", "Device", 'F',
         CMD, "Device", false, nullptr, [this] { device->set_factory(); }, connected},
        {SEND_DEVICE_COMMAND, "Send to ZELTA", "Send every setting to the device and confirm it", "Device",
         'E', CMD, "Device", false, nullptr, [this] { device->send_all(); }, connected},
        {DEMO_COMMAND, "Try Without a ZELTA", "Connect to the ZELTA emulator built into the editor", "Help",
         0, 0, "Help", false, nullptr, [this] { connection->try_demo(); },
         [this] { return connection->has_demo(); }},
        {PLAY_DEMO_COMMAND, "Play the Demo ZELTA",
         "The ZELTA emulator built into the editor plays its controls for ten seconds", "Help", 0, 0, "Help",
         false, nullptr, [this] { play_demo(); },
         [this, connected] { return connection->in_demo() && connected(); }},
        // The menu says what an undo or redo would take back or do again.
        {UNDO_COMMAND, "Undo", "Take back the last change", "Edit", 'Z', CMD, "Edit", false, nullptr,
         [this] { edits->undo(); }, [&history] { return history.can_undo(); }, nullptr,
         [&history] { return history.can_undo() ? history.undo_name() : juce::String(); }},
        {REDO_COMMAND, "Redo", "Make again the last change taken back", "Edit", 'Z', CMD | SHIFT, "Edit",
         false, nullptr, [this] { edits->redo(); }, [&history] { return history.can_redo(); }, nullptr,
         [&history] { return history.can_redo() ? history.redo_name() : juce::String(); }},
        {COPY_SETTINGS_COMMAND, "Copy Settings", "Copy the selected control's settings", "Edit", 'C',
         CMD | SHIFT, "Edit", true, nullptr, [this] { copy_settings(); }},
        {PASTE_SETTINGS_COMMAND, "Paste Settings", "Give the selected control the settings copied", "Edit",
         'V', CMD | SHIFT, "Edit", false, nullptr, [this] { paste_settings(); },
         [this] { return edits->can_paste(); }},
        {BULK_EDIT_COMMAND, "Bulk Edit...", "Set the channel of, or number, many controls at once", "Edit",
         'B', CMD, "Edit", true, nullptr, [this] { bulk_dialog->show(); }},
        {FOLLOW_COMMAND, "Follow Hardware", "Select the control moved on the ZELTA", "Edit", 0, 0, "Edit",
         false, nullptr, [this] { live->set_follow_hardware(!live->follows_hardware()); }, nullptr,
         [this] { return live->follows_hardware(); }},
        {SHOW_NAMES_COMMAND, "Show Names", "Show the controls' names on the picture", "Edit", 0, 0, "Edit",
         false, nullptr, [this] { names->set_shown(!names->shown()); }, nullptr,
         [this] { return names->shown(); }},
    };
#if JUCE_MAC
    // The about command is in the application's menu there.
    return CommandTable(std::move(rows), {"File", "Edit", "Device"});
#else
    return CommandTable(std::move(rows), {"File", "Edit", "Device", "Help"});
#endif
}

juce::StringArray MainComponent::getMenuBarNames()
{
    return commands->menu_names();
}

juce::PopupMenu MainComponent::getMenuForIndex(int index, const juce::String&)
{
    return commands->menu(index, get_command_manager());
}

// Left empty because the command manager carries out a chosen command item itself; acting here as
// well would run it twice.
void MainComponent::menuItemSelected(int, int) {}

juce::ApplicationCommandTarget* MainComponent::getNextCommandTarget()
{
    // Passes commands not handled here up to the nearest parent that is a command target, if there
    // is one.
    return findFirstTargetParentComponent();
}

void MainComponent::getAllCommands(juce::Array<juce::CommandID>& ids)
{
    commands->all(ids);
}

void MainComponent::getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info)
{
    commands->describe(id, info);
}

bool MainComponent::perform(const InvocationInfo& info)
{
    // What is typed counts before any command: an undo takes it back whole, a
    // paste or a file comes after it.
    panel->settle_typing();
    return commands->perform(info.commandID);
}

void MainComponent::request_quit()
{
    quitting->request(quit_program);
}

void MainComponent::play_demo()
{
    connection->play_demo();
    if (connection->demo_playing())
        status->show(
            "The demo ZELTA plays for ten seconds: see the monitor, and the picture with Follow Hardware");
}

void MainComponent::copy_settings()
{
    // The selection is read when the command runs, so it is the control selected at that moment.
    edits->copy(editor->selected());
}

void MainComponent::paste_settings()
{
    edits->paste(editor->selected());
}
