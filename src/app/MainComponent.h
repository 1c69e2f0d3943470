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
#include "app/PictureNames.h"
#include "app/QuitQuestion.h"
#include "app/StatusCaption.h"
#include "app/WindowTitle.h"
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

    // The parts, each with its own commands and reports: the session (the link,
    // the model, the synchroniser, the history, the keep-alive and the commit),
    // the views, the status caption, the connection prompt (with the built-in
    // emulator), the file, edit and device commands, the live picture, the
    // marks, the about box and the bulk edits' dialog.
    EditorSession& editor_session() { return *session; }
    EditorComponent* panel_view() { return editor.get(); }
    PanelComponent* control_panel() { return panel.get(); }
    StatusCaption& status_caption() { return *status; }
    ConnectionPrompt& connection_prompt() { return *connection; }
    FileCommands& file_commands() { return *files; }
    EditCommands& edit_commands() { return *edits; }
    DeviceCommands& device_commands() { return *device; }
    LivePicture& live_picture() { return *live; }
    PictureMarks& picture_marks() { return *marks; }
    AboutDialog& about_box() { return *about_dialog; }
    BulkDialog& bulk_edits() { return *bulk_dialog; }
    WindowTitle& window_title() { return *title; }
    QuitQuestion& quit_question() { return *quitting; }

    // Closing the window or File > Quit: ends the program through quit_program,
    // first asking whether to keep what quitting would lose.
    void request_quit();
    std::function<void()> quit_program;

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

    // The Edit menu's copy and paste, of the control selected on the picture:
    // copies its settings, name aside, or pastes them onto it as one step,
    // unless it is of the other kind (the caption says so).
    void copy_settings();
    void paste_settings();
    // Help's "Play the Demo ZELTA": the built-in emulator performs, and the
    // caption says where to look.
    void play_demo();

    // A control selected on the panel view opens its editor on the control panel.
    void on_select_analog(int id) override;
    void on_select_digital(int id) override;

    // The session's reports. The link's state shows as the prompt and the
    // caption.
    void on_link_state(MIDIState state) override;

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
    std::unique_ptr<PictureNames> names;
    std::unique_ptr<ConnectionPrompt> connection;
    std::unique_ptr<LivePicture> live;
    std::unique_ptr<FileCommands> files;
    std::unique_ptr<EditCommands> edits;
    std::unique_ptr<DeviceCommands> device;
    std::unique_ptr<CommandTable> commands;
    std::unique_ptr<AboutDialog> about_dialog;
    std::unique_ptr<BulkDialog> bulk_dialog;
    std::unique_ptr<WindowTitle> title;
    std::unique_ptr<QuitQuestion> quitting;
    std::unique_ptr<Narrator> narrator;
    std::unique_ptr<FocusRing> focus_ring;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainComponent)
};
