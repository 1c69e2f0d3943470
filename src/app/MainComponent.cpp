#include "app/MainComponent.h"

#include "app/NativeFileDialog.h"
#include "chrome/Commands.h"
#include "chrome/ModalShield.h"
#include "chrome/Palette.h"
#include "device/SystemMIDIPorts.h"
#include "layout/ControlList.h"
#include "model/BulkEdit.h"
#include "session/DiffTexts.h"
#include "session/EditTexts.h"
#include "session/SafeFile.h"
#include "session/SyncTexts.h"

MainComponent::MainComponent() : MainComponent(std::make_shared<SystemMIDIPorts>()) {}

MainComponent::MainComponent(std::shared_ptr<MIDIPorts> midi_ports)
    : session(std::make_unique<EditorSession>(std::move(midi_ports)))
    , editor(std::make_unique<EditorComponent>(this))
    , panel(std::make_unique<PanelComponent>())
    , status(std::make_unique<StatusCaption>(*editor))
    , marks(std::make_unique<PictureMarks>(*session, *editor, *panel))
    , connection(std::make_unique<ConnectionPrompt>(*session, *status))
    , live(std::make_unique<LivePicture>(*session, *editor, *panel, *status,
                                         [this] { return dialog_showing(); }))
    , about_box(std::make_unique<AboutComponent>(this))
    , about_dialog(std::make_unique<DialogComponent>(about_box.get()))
    , send_box(std::make_unique<ConfirmComponent>("Send", "Cancel"))
    , send_frame(std::make_unique<HeadedContainer>("SEND TO ZELTA", send_box.get(), false, true))
    , send_dialog(std::make_unique<DialogComponent>(send_frame.get()))
    , bulk(std::make_unique<BulkEditor>())
    , bulk_frame(std::make_unique<HeadedContainer>("BULK EDIT", bulk.get(), false, true))
    , bulk_dialog(std::make_unique<DialogComponent>(bulk_frame.get()))
    , file_dialog(std::make_unique<NativeFileDialog>())
{
    // It fills every pixel it owns, so nothing under it is painted.
    setOpaque(true);
    editor->select_analog(0);
    addAndMakeVisible(editor.get());
    addAndMakeVisible(panel.get());
    addChildComponent(connection->dialog());
    addChildComponent(about_dialog.get());
    addChildComponent(send_dialog.get());
    addChildComponent(bulk_dialog.get());
    bulk->on_channel = [this](ControlGroup group, int channel) { set_group_channel(group, channel); };
    bulk->on_number = [this](ControlGroup group, int first, int step) { number_group(group, first, step); };
    bulk->on_close = [this] { bulk_dialog->setVisible(false); };
    juce::Desktop::getInstance().addFocusChangeListener(this);
    session->add_listener(this);
    send_box->on_answer = [this](bool send)
    {
        send_dialog->setVisible(false);
        if (send)
            send_now();
        else
            set_caption("Nothing was sent to your ZELTA");
    };
    connect();
}

MainComponent::~MainComponent()
{
    juce::Desktop::getInstance().removeFocusChangeListener(this);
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
    about_dialog->setBounds(getLocalBounds());
    send_dialog->setBounds(getLocalBounds());
    bulk_dialog->setBounds(getLocalBounds());
}

void MainComponent::set_caption(const juce::String& text)
{
    status->show(text);
}

void MainComponent::on_select_analog(int id)
{
    panel->settle_typing();
    session->history().break_step();
    panel->edit(id, session->configuration().analog(id));
    marks->show_notes();
}

void MainComponent::on_select_digital(int id)
{
    panel->settle_typing();
    session->history().break_step();
    panel->edit(id, session->configuration().digital(id), session->configuration().led(id));
    marks->show_notes();
}

bool MainComponent::dialog_showing() const
{
    return connection->dialog()->isVisible() || about_dialog->isVisible() || send_dialog->isVisible() ||
           bulk_dialog->isVisible();
}

void MainComponent::enable_auto_connect(std::unique_ptr<PortMemory> memory)
{
    // The memory also keeps whether the picture follows the hardware.
    live->remember_in(*memory);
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
        // Nothing can be sent any more.
        send_dialog->setVisible(false);
        live->clear();
        connection->connect();
    }
}

void MainComponent::globalFocusChanged(juce::Component*)
{
    // Typing into another field, or into the same one again, is a new step.
    session->history().break_step();
}

void MainComponent::on_sync_progress()
{
    const auto pass = session->synchroniser().pass();
    if (pass == SyncPass::NONE)
    {
        // A pass cut short by the link going down leaves no bar behind.
        status->clear_progress();
        return;
    }
    const int done = session->synchroniser().done();
    status->show_progress(SyncTexts::progress(pass, done), (float)done / (float)SettingId::COUNT);
}

void MainComponent::on_sync_done(const SyncResult& result)
{
    if (result.pass == SyncPass::COMPARE)
    {
        compared(result);
        return;
    }
    const auto text = SyncTexts::done(result, connection->connected_caption(),
                                      has_file ? current_file.getFileName() : juce::String());
    if (text.isNotEmpty())
        set_caption(text);
    else
        status->clear();
}

void MainComponent::on_sync_differs(SettingId id)
{
    set_caption(SyncTexts::differs(id, session->configuration()));
}

void MainComponent::on_committed(const CommitResult& result)
{
    // Another command's caption stands.
    if (result.outcome != CommitResult::Outcome::INTERRUPTED)
        set_caption(SyncTexts::committed(result));
}

namespace
{
const char* const FILE_PATTERN = "*.zelta";

juce::File documents()
{
    return juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
}

struct CommandRow
{
    juce::CommandID id;
    const char* name;
    const char* description;
    const char* category;
    int key; // 0: no default key press
    int modifiers;
    bool device; // active only while connected
};

constexpr int CMD = juce::ModifierKeys::commandModifier;
constexpr int SHIFT = juce::ModifierKeys::shiftModifier;

// In the order the commands are registered.
const CommandRow COMMANDS[] = {
    {OPEN_COMMAND, "Open...", "Open a document", "File", 'O', CMD, false},
    {SAVE_COMMAND, "Save", "Save a document", "File", 'S', CMD, false},
    {SAVE_AS_COMMAND, "Save As...", "Save a document to a new file", "File", 'S', CMD | SHIFT, false},
    {ABOUT_COMMAND, "About", "About...", "File", 0, 0, false},
    {DISCONNECT_COMMAND, "Disconnect", "Break connection with device", "Device", 'D', CMD, true},
    {SAVE_DEVICE_COMMAND, "Save to Device", "Commit settings to device memory", "Device", 'V', CMD, true},
    {RESTORE_DEVICE_COMMAND, "Restore Device", "Restore settings from device memory", "Device", 'R', CMD,
     true},
    {FACTORY_COMMAND, "Restore to Factory", "Restore all settings to factory defaults", "Device", 'F', CMD,
     true},
    {SEND_DEVICE_COMMAND, "Send to ZELTA", "Send every setting to the device and confirm it", "Device", 'E',
     CMD, true},
    {DEMO_COMMAND, "Try Without a ZELTA", "Connect to the ZELTA emulator built into the editor", "Help", 0, 0,
     false},
    {UNDO_COMMAND, "Undo", "Take back the last change", "Edit", 'Z', CMD, false},
    {REDO_COMMAND, "Redo", "Make again the last change taken back", "Edit", 'Z', CMD | SHIFT, false},
    {COPY_SETTINGS_COMMAND, "Copy Settings", "Copy the selected control's settings", "Edit", 'C', CMD | SHIFT,
     false},
    {PASTE_SETTINGS_COMMAND, "Paste Settings", "Give the selected control the settings copied", "Edit", 'V',
     CMD | SHIFT, false},
    {BULK_EDIT_COMMAND, "Bulk Edit...", "Set the channel of, or number, many controls at once", "Edit", 'B',
     CMD, false},
    {FOLLOW_COMMAND, "Follow Hardware", "Select the control moved on the ZELTA", "Edit", 0, 0, false},
};
} // namespace

juce::StringArray MainComponent::getMenuBarNames()
{
#if JUCE_MAC
    return {"File", "Edit", "Device"};
#else
    return {"File", "Edit", "Device", "Help"};
#endif
}

juce::PopupMenu MainComponent::getMenuForIndex(int index, const juce::String&)
{
    juce::PopupMenu menu;
    auto* commands = get_command_manager();
    if (index == 0)
    {
        for (auto id : {OPEN_COMMAND, SAVE_COMMAND, SAVE_AS_COMMAND})
            menu.addCommandItem(commands, id);
    }
    else if (index == 1)
    {
        menu.addCommandItem(commands, UNDO_COMMAND);
        menu.addCommandItem(commands, REDO_COMMAND);
        menu.addSeparator();
        menu.addCommandItem(commands, COPY_SETTINGS_COMMAND);
        menu.addCommandItem(commands, PASTE_SETTINGS_COMMAND);
        menu.addSeparator();
        menu.addCommandItem(commands, BULK_EDIT_COMMAND);
        menu.addCommandItem(commands, FOLLOW_COMMAND);
    }
    else if (index == 2)
    {
        for (auto id : {DISCONNECT_COMMAND, SAVE_DEVICE_COMMAND, RESTORE_DEVICE_COMMAND, FACTORY_COMMAND,
                        SEND_DEVICE_COMMAND})
            menu.addCommandItem(commands, id);
    }
#if !JUCE_MAC
    else if (index == 3)
    {
        menu.addCommandItem(commands, ABOUT_COMMAND, "About ZELTA Editor");
        menu.addCommandItem(commands, DEMO_COMMAND);
    }
#endif
    return menu;
}

void MainComponent::menuItemSelected(int, int) {}

juce::ApplicationCommandTarget* MainComponent::getNextCommandTarget()
{
    return findFirstTargetParentComponent();
}

void MainComponent::getAllCommands(juce::Array<juce::CommandID>& commands)
{
    for (const auto& row : COMMANDS)
        commands.add(row.id);
}

void MainComponent::getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info)
{
    for (const auto& row : COMMANDS)
    {
        if (row.id != id)
            continue;
        info.setInfo(row.name, row.description, row.category, 0);
        info.setTicked(false);
        if (row.key != 0)
            info.addDefaultKeypress(row.key, juce::ModifierKeys(row.modifiers));
        if (row.device)
            info.setActive(session->link().state() == CONNECTED);
        if (row.id == DEMO_COMMAND)
            info.setActive(connection->has_demo());
        // The menu says what an undo or redo would take back or do again.
        if (row.id == UNDO_COMMAND)
        {
            info.setActive(session->history().can_undo());
            if (session->history().can_undo())
                info.shortName << " " << session->history().undo_name();
        }
        if (row.id == REDO_COMMAND)
        {
            info.setActive(session->history().can_redo());
            if (session->history().can_redo())
                info.shortName << " " << session->history().redo_name();
        }
        if (row.id == PASTE_SETTINGS_COMMAND)
            info.setActive(!clipboard.empty());
        if (row.id == FOLLOW_COMMAND)
            info.setTicked(follows_hardware());
        return;
    }
}

bool MainComponent::perform(const InvocationInfo& info)
{
    // What is typed counts before any command: an undo takes it back whole, a
    // paste or a file comes after it.
    panel->settle_typing();
    switch (info.commandID)
    {
        case OPEN_COMMAND:
            load();
            return true;
        case SAVE_COMMAND:
            save(false);
            return true;
        case SAVE_AS_COMMAND:
            save(true);
            return true;
        case ABOUT_COMMAND:
            about();
            return true;
        case DISCONNECT_COMMAND:
            disconnect();
            return true;
        case SAVE_DEVICE_COMMAND:
            save_all();
            return true;
        case RESTORE_DEVICE_COMMAND:
            load_all();
            return true;
        case FACTORY_COMMAND:
            set_factory();
            return true;
        case SEND_DEVICE_COMMAND:
            send_all();
            return true;
        case DEMO_COMMAND:
            try_demo();
            return true;
        case UNDO_COMMAND:
            undo_step();
            return true;
        case REDO_COMMAND:
            redo_step();
            return true;
        case COPY_SETTINGS_COMMAND:
            copy_settings();
            return true;
        case PASTE_SETTINGS_COMMAND:
            paste_settings();
            return true;
        case BULK_EDIT_COMMAND:
            bulk_edit();
            return true;
        case FOLLOW_COMMAND:
            set_follow_hardware(!follows_hardware());
            return true;
        default:
            return false;
    }
}

void MainComponent::set_file_dialog(std::unique_ptr<FileDialog> dialog)
{
    file_dialog = std::move(dialog);
}

void MainComponent::load()
{
    juce::File file;
    {
        // Nothing else in the window takes input while the chooser is open.
        const ModalShield shield(*this);
        file = file_dialog->choose_to_open("Select file to load...", documents(), FILE_PATTERN);
    }
    if (file == juce::File())
        return;
    // A file too large to be a configuration is refused unread.
    juce::String text;
    // A send under way ends here, and says what it did not get confirmed.
    const bool sending = session->synchroniser().pass() == SyncPass::SEND;
    if (!read_file_safely(file, Model::MAX_DOCUMENT_BYTES, text) ||
        !session->replace_model(text, "open " + file.getFileName()))
    {
        set_caption("The configuration file could not be opened or is not a valid configuration");
        return;
    }
    current_file = file;
    has_file = true;
    panel->refresh();
    marks->set_configured();
    // Opening sends nothing; when the file's settings are not all on the
    // controller, the caption says how to send them.
    const auto pointer = session->link().state() == CONNECTED
                             ? SyncTexts::opened(session->synchroniser().states().count(SettingSync::UNSENT))
                             : juce::String();
    const auto loaded =
        pointer.isNotEmpty() ? pointer : juce::String("The configuration file was loaded successfully");
    set_caption(sending ? status->text() + ". " + loaded : loaded);
}

void MainComponent::save(bool as)
{
    auto file = current_file;
    if (as || !has_file)
    {
        {
            const ModalShield shield(*this);
            file = file_dialog->choose_to_save("Save file as...", documents(), FILE_PATTERN);
        }
        if (file == juce::File())
            return;
    }
    if (!replace_file_safely(file, session->configuration().write()))
    {
        set_caption("The configuration file could not be saved");
        return;
    }
    current_file = file;
    has_file = true;
    set_caption("The configuration file was saved successfully");
}

void MainComponent::save_all()
{
    if (session->link().state() != CONNECTED || session->memory_commit().running())
        return;
    status->show_progress("Saving to your ZELTA...", 0.0f);
    session->commit();
}

void MainComponent::load_all()
{
    session->reload();
}

void MainComponent::set_factory()
{
    session->factory_reset();
}

void MainComponent::send_all()
{
    session->compare();
}

void MainComponent::compared(const SyncResult& result)
{
    const auto differences = session->differences(result);
    if (!differences.has_value())
        return;
    const auto& diff = *differences;
    if (diff.empty())
    {
        set_caption("Your ZELTA already holds every setting; nothing was sent");
        return;
    }
    status->clear();
    send_box->ask(DiffTexts::summary(diff), DiffTexts::lines(diff, "in the editor", "on your ZELTA"));
    send_dialog->setVisible(true);
    send_dialog->toFront(false);
}

void MainComponent::send_now()
{
    session->send_all();
}

void MainComponent::about()
{
    about_box->setFirmware(in_demo() ? session->link().version() + " (built-in emulator)"
                                     : session->link().version());
    about_dialog->setVisible(true);
}

void MainComponent::on_about_closed()
{
    about_dialog->setVisible(false);
}

bool MainComponent::undo_step()
{
    const auto name = session->history().undo_name();
    if (!session->history().undo())
        return false;
    set_caption("Undone: " + name);
    return true;
}

bool MainComponent::redo_step()
{
    const auto name = session->history().redo_name();
    if (!session->history().redo())
        return false;
    set_caption("Redone: " + name);
    return true;
}

void MainComponent::copy_settings()
{
    const auto* control = editor->selected();
    if (control == nullptr)
        return;
    const bool analog = control->type() != BUTTON;
    clipboard.copy(session->configuration(), analog, control->id());
    set_caption("The settings of " + EditTexts::control(analog, control->id()) + " were copied");
}

void MainComponent::paste_settings()
{
    const auto* control = editor->selected();
    if (control == nullptr)
        return;
    const bool analog = control->type() != BUTTON;
    if (clipboard.empty())
    {
        set_caption("Copy a control's settings first");
        return;
    }
    if (clipboard.holds_analog() != analog)
    {
        set_caption("The settings of " + EditTexts::kind(clipboard.holds_analog()) +
                    " cannot be pasted onto " + EditTexts::kind(analog));
        return;
    }
    session->history().begin_step(
        "paste onto " +
        DiffTexts::name({analog ? SettingKind::ANALOG : SettingKind::DIGITAL, control->id()}));
    clipboard.paste(session->configuration(), analog, control->id());
    session->history().end_step();
    set_caption("The settings of " + EditTexts::control(clipboard.holds_analog(), clipboard.source()) +
                " were pasted onto " + EditTexts::control(analog, control->id()));
}

void MainComponent::bulk_edit()
{
    bulk_dialog->setVisible(true);
    bulk_dialog->toFront(false);
    bulk->start();
}

std::vector<SettingId> MainComponent::group_settings(ControlGroup group) const
{
    std::vector<SettingId> ids;
    for (const auto* control : ControlGroups::controls(ControlList::get(), group))
        ids.push_back(
            {control->type() == BUTTON ? SettingKind::DIGITAL : SettingKind::ANALOG, control->id()});
    return ids;
}

namespace
{
// The group's words opening a caption: "Knobs", "All controls".
juce::String group_caption(ControlGroup group)
{
    const auto words = ControlGroups::words(group);
    return words.substring(0, 1).toUpperCase() + words.substring(1);
}
} // namespace

void MainComponent::set_group_channel(ControlGroup group, int channel)
{
    const int c = juce::jlimit(1, 16, channel);
    session->history().begin_step("MIDI channel of " + ControlGroups::words(group));
    BulkEdit::set_channel(session->configuration(), group_settings(group), c);
    session->history().end_step();
    set_caption(group_caption(group) + " now send on MIDI channel " + juce::String(c));
}

void MainComponent::number_group(ControlGroup group, int first, int step)
{
    session->history().begin_step("numbering of " + ControlGroups::words(group));
    BulkEdit::number(session->configuration(), group_settings(group), first, step);
    session->history().end_step();
    set_caption(group_caption(group) + " numbered from " + juce::String(first) + " in steps of " +
                juce::String(step));
}
