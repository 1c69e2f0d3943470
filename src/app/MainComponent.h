#pragma once

#include "app/AboutDialog.h"
#include "app/BulkDialog.h"
#include "app/CommandTable.h"
#include "app/ConnectionPrompt.h"
#include "app/DeviceCommands.h"
#include "app/EditCommands.h"
#include "app/FileCommands.h"
#include "app/FileDialog.h"
#include "app/FocusOrder.h"
#include "app/LivePicture.h"
#include "app/Narrator.h"
#include "app/PictureMarks.h"
#include "app/StatusCaption.h"
#include "chrome/Announcer.h"
#include "chrome/DialogComponent.h"
#include "chrome/FocusRing.h"
#include "session/EditorSession.h"
#include "views/EditorComponent.h"
#include "views/PanelComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The window's content: owns the editor session and every view, lays them out,
// shows what the session reports (the status caption over the panel picture, the
// marks, the live picture, the monitor, the connect prompt, each through a part
// of its own that it binds); the menu bar model and first command target, which
// performs every command.
class MainComponent : public juce::Component,
                      public juce::MenuBarModel,
                      public juce::ApplicationCommandTarget,
                      public EditorListener,
                      public SessionListener,
                      private juce::FocusChangeListener
{
public:
    // Talks to the controller through the operating system's MIDI ports.
    MainComponent();
    // Talks to the controller through the given ports (tests use virtual ones).
    explicit MainComponent(std::shared_ptr<MIDIPorts> midi_ports);
    ~MainComponent() override;

    // From now on the editor finds the controller by itself whenever the prompt
    // shows, remembering the pair of ports it answered on in memory.
    void enable_auto_connect(std::unique_ptr<PortMemory> memory);
    AutoConnector* auto_connector() { return connection->auto_connector(); }

    // Makes the ports of the controller emulator built into the program.
    using DemoPorts = ConnectionPrompt::DemoPorts;
    // With a built-in emulator, "Try Without a ZELTA" connects to it.
    void set_demo(DemoPorts make_ports) { connection->set_demo(std::move(make_ports)); }
    // Connects to the built-in emulator, leaving any controller; disconnecting
    // leaves it, and the prompt lists the system's ports again.
    void try_demo() { connection->try_demo(); }
    bool in_demo() const { return connection->in_demo(); }

    // Decodes the pictures now rather than at the first paint.
    void prepare() { editor->prepare(); }

    // The size the window gives it: the panel picture with margins and the control
    // panel below.
    int ideal_width() const { return editor->image_width() + 12; }
    int ideal_height() const { return editor->image_height() + 188; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    // Tab walks the window as FocusOrder says.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    // A key that moves the focus reached the window while nothing in it had the
    // focus: the open dialog, or else the picture, takes it.
    void take_focus_from_window();
    // What a screen reader is told, and by whom for the picture.
    Announcer& announcements() { return *announcer; }
    Narrator& narration() { return *narrator; }

    // Shows text as the status caption: two seconds at full opacity, then a fade
    // over 0.7 seconds; a new caption starts again at full opacity.
    void set_caption(const juce::String& text);
    // One 100 ms step of the caption's life.
    void on_caption_timer() { status->tick(); }
    bool caption_running() const { return status->running(); }

    // Shows the connect prompt with the port lists read afresh and the open pair
    // (or else the default pair) chosen.
    void connect() { connection->connect(); }
    // Stops the watchdog and closes the ports; the prompt comes back.
    void disconnect() { connection->disconnect(); }
    // One tick of the keep-alive watchdog: a ping on each of the first two ticks
    // without a word from the controller (a ping or settings reply), and the link
    // dropped on the third.
    void on_ping_timer() { session->keep_alive().tick(); }
    bool ping_running() const { return session->keep_alive().running(); }
    int missed() const { return session->keep_alive().missed(); }

    EditorSession& editor_session() { return *session; }
    MIDI* link() { return &session->link(); }
    Model* configuration() { return &session->configuration(); }
    Synchroniser* synchroniser() { return &session->synchroniser(); }
    EditorComponent* panel_view() { return editor.get(); }
    PanelComponent* control_panel() { return panel.get(); }
    MIDIComponent* port_chooser() { return connection->port_chooser(); }
    DialogComponent* connect_prompt() { return connection->dialog(); }

    // The menus: "File" and "Device", and where the menu bar is inside the window,
    // "Help" with the about command. Every item is a command item.
    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex(int index, const juce::String& name) override;
    void menuItemSelected(int item_id, int top_level_menu_index) override;

    // The commands; the device commands are active only while the link is
    // connected, so the manager never performs them otherwise.
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands(juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) override;
    bool perform(const InvocationInfo& info) override;

    // Lets the user choose a configuration file and reads it into the model. The
    // open editors show the new values; nothing is sent to the controller.
    void load();
    // Writes the model to the remembered file, or (with as, or when none is
    // remembered) to a file the user chooses, which is then remembered. A failed
    // write leaves the file as it was and says so in the caption.
    void save(bool as);
    // The Device menu (see DeviceCommands).
    void save_all() { device->save_all(); }
    MemoryCommit* memory_commit() { return &session->memory_commit(); }
    void load_all() { device->load_all(); }
    void set_factory() { device->set_factory(); }
    void send_all() { device->send_all(); }
    void send_now() { device->send_now(); }
    ConfirmComponent* send_question() { return device->question(); }
    DialogComponent* send_prompt() { return device->dialog(); }
    // The Edit menu. Undo and redo take back or do again the user's last step
    // through the model, so the controller receives the values while connected.
    bool undo_step();
    bool redo_step();
    EditHistory* edit_history() { return &session->history(); }
    // Copies the selected control's settings, name aside.
    void copy_settings();
    // Pastes them onto the selected control as one step, unless it is of the
    // other kind (the caption says so).
    void paste_settings();
    // Shows the bulk edits' dialog.
    void bulk_edit() { bulk_dialog->show(); }
    BulkEditor* bulk_editor() { return bulk_dialog->editor(); }
    DialogComponent* bulk_prompt() { return bulk_dialog->component(); }
    // Sets the channel of, or numbers, a group of controls as one step.
    void set_group_channel(ControlGroup group, int channel) { edits->set_group_channel(group, channel); }
    void number_group(ControlGroup group, int first, int step) { edits->number_group(group, first, step); }
    // "Follow Hardware": a control moved on the controller is selected on the
    // picture, unless the user is typing into a field or a dialog is up.
    void set_follow_hardware(bool follow) { live->set_follow_hardware(follow); }
    bool follows_hardware() const { return live->follows_hardware(); }
    const ConflictMap& conflict_map() const { return marks->conflicts(); }

    // Shows the about box, with the firmware text of the last controller, above
    // everything else.
    void about() { about_dialog->show(); }
    void on_about_closed() { about_dialog->close(); }

    // Replaces the platform's file dialog (tests answer it themselves).
    void set_file_dialog(std::unique_ptr<FileDialog> dialog);
    const juce::File* remembered_file() const { return files->remembered(); }
    AboutComponent* about_component() { return about_dialog->box(); }
    DialogComponent* about_prompt() { return about_dialog->component(); }

    // A control selected on the panel view opens its editor on the control panel.
    void on_select_analog(int id) override;
    void on_select_digital(int id) override;

    // The session's reports. The link's state shows as the prompt and the
    // caption.
    void on_link_state(MIDIState state) override;
    // The monitor shows the messages that match a control's settings (analog
    // controls first, then a button's on value) under the control's name, and every
    // one lights its lamp. Channels count from 1.
    void on_cc(int channel, int number, int value) override { live->on_cc(channel, number, value); }
    void on_note_on(int channel, int number, int value) override { live->on_note_on(channel, number, value); }
    void on_note_off(int channel, int number, int value) override
    {
        live->on_note_off(channel, number, value);
    }

    // What the port chooser's buttons do.
    void on_midi_refresh() { connection->on_midi_refresh(); }
    // Opens the chosen pair, unless it is the pair already open, and asks the
    // controller for every setting at once.
    void on_midi_connect(int input_index, int output_index)
    {
        connection->on_midi_connect(input_index, output_index);
    }

private:
    CommandTable make_commands();
    void globalFocusChanged(juce::Component* focused) override;
    bool dialog_showing() const;

    juce::Component* open_dialog() const;

    std::unique_ptr<EditorSession> session;
    std::unique_ptr<Announcer> announcer;
    std::unique_ptr<EditorComponent> editor;
    std::unique_ptr<PanelComponent> panel;
    std::unique_ptr<StatusCaption> status;
    std::unique_ptr<PictureMarks> marks;
    std::unique_ptr<ConnectionPrompt> connection;
    std::unique_ptr<LivePicture> live;
    std::unique_ptr<FileCommands> files;
    std::unique_ptr<EditCommands> edits;
    std::unique_ptr<DeviceCommands> device;
    std::unique_ptr<CommandTable> commands;
    std::unique_ptr<AboutDialog> about_dialog;
    std::unique_ptr<BulkDialog> bulk_dialog;
    std::unique_ptr<Narrator> narrator;
    std::unique_ptr<FocusRing> focus_ring;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainComponent)
};
