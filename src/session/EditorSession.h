#pragma once

#include "device/KeepAlive.h"
#include "device/MIDI.h"
#include "device/MIDIListener.h"
#include "device/MemoryCommit.h"
#include "device/SettingsDiff.h"
#include "device/Synchroniser.h"
#include "model/EditHistory.h"
#include "model/Model.h"
#include "model/ModelOwner.h"
#include "session/Operations.h"
#include "session/SessionListener.h"
#include "session/UnsavedWork.h"

#include <functional>
#include <memory>
#include <optional>

// The editor without its window: the MIDI link, the configuration model, the
// synchroniser that keeps the two in step, the edit history, the keep-alive and
// the commit to the controller's memory, wired to each other once. The session is
// the only listener of the link, the model and the synchroniser, and tells any
// number of SessionListeners what happened (the window's parts, the command
// line). Runs on the message thread.
//
// The order of events it keeps: a reply copied into the model is not a step of
// the user's (decided before the synchroniser hears of the change); CONNECTED
// reaches the listeners before the synchroniser starts its pass; DISCONNECTED
// reaches the synchroniser, the commit and the history before the listeners; an
// opened configuration reaches the history before the synchroniser.
class EditorSession : public MIDIListener, public ModelOwner, private SyncListener
{
public:
    // Every part takes its time and its timers from the clock: the system's in
    // the program, one a test moves by itself.
    explicit EditorSession(std::shared_ptr<MIDIPorts> ports, Clock& clock = Clock::system());
    ~EditorSession() override;

    // Listeners are told in the framework's order: the last added first.
    void add_listener(SessionListener* listener) { listeners.add(listener); }
    void remove_listener(SessionListener* listener) { listeners.remove(listener); }

    // Opens the pair, sends the handshake and asks for every setting; false when
    // a port cannot be opened. The first connection of the run makes the
    // controller's settings win over the model's; what they replace of the
    // user's is one step to undo.
    bool open(int input_index, int output_index);
    // Stops the keep-alive and closes the ports.
    void close();
    // Moves the link to other ports (the built-in emulator's, and back): the
    // keep-alive stops, an open pair is closed.
    void use_ports(std::shared_ptr<MIDIPorts> ports);

    // Puts a configuration in place of the model, as opening a file does: one
    // step named step_name, a send under way ends, nothing is sent. False, with
    // the model as it was, when the text is not a configuration.
    bool replace_model(const juce::String& text, const juce::String& step_name);
    // Reads every setting of the controller without changing the model: the
    // COMPARE pass, whose result differences() turns into what differs.
    void compare();
    // What differs between the model and the controller after a COMPARE pass;
    // none when the model cannot be copied.
    std::optional<SettingsDiff> differences(const SyncResult& compared) const;
    // Sends every setting of the model, each confirmed by read-back.
    void send_all();
    // Stores the model's settings in the controller's memory and proves it
    // (MemoryCommit); on_committed tells the outcome (at once when disconnected).
    // Nothing while one runs.
    void commit();
    // The controller reloads its memory, or returns to its factory settings, and
    // every setting is read: the controller's values win, as the user asked.
    // What they replace is one step to undo ("Load from ZELTA", "Restore to
    // Factory"), there from the command on; the pass's result names its
    // settings (none: nothing changed, and there is no step). Nothing while
    // not connected.
    void reload();
    void factory_reset();

    MIDI& link() { return *midi; }
    const MIDI& link() const { return *midi; }
    Model& configuration() { return *model; }
    const Model& configuration() const { return *model; }
    Synchroniser& synchroniser() { return *sync; }
    const Synchroniser& synchroniser() const { return *sync; }
    EditHistory& history() { return *edits; }
    KeepAlive& keep_alive() { return *watchdog; }
    const KeepAlive& keep_alive() const { return *watchdog; }
    MemoryCommit& memory_commit() { return *memory; }
    // What quitting now would lose.
    UnsavedWork& unsaved() { return *work; }
    const UnsavedWork& unsaved() const { return *work; }
    Clock& clock() { return time; }
    // The operation under way on the controller. One runs at a time: each
    // command asks Operations what it does to the one under way.
    Operations::Running operation() const;
    // Words heard from the controller (settings replies and pings) since the start.
    int words_heard() const { return heard; }

    // The link's reports.
    void on_state(MIDIState state) override;
    void on_set_analog(int index, const MIDIAnalog& settings) override;
    void on_set_digital(int index, const MIDIDigital& settings) override;
    void on_set_led(int index, const MIDILED& settings) override;
    void on_cc(int channel, int number, int value) override;
    void on_note_on(int channel, int number, int value) override;
    void on_note_off(int channel, int number, int value) override;
    void on_ping() override;

    // The model's reports.
    void on_analog_change(int index) override;
    void on_digital_change(int index) override;
    void on_led_change(int index) override;
    // A name is the user's setting and goes into no message: the history, the
    // unsaved work and the listeners hear of it, the synchroniser does not.
    void on_name_change(SettingKind kind, int index) override;

private:
    void on_sync_progress() override;
    void on_sync_done(const SyncResult& result) override;
    void on_sync_state() override;
    void on_sync_differs(SettingId id) override;

    void changed(SettingId id);
    // What the command begun does to the operation under way; a memory commit
    // it ends reports so.
    Operations::Verdict begin(Operations::Begun begun);
    // The command that changes the controller's settings goes out, then every
    // setting is read, the controller's values winning: one step to undo.
    void take_controllers(const std::function<void()>& command, SyncPass pass, const juce::String& step_name);
    void send_command(const std::function<void()>& command, SyncPass pass);
    // The step was undone while its read ran: the read ends, and the controller
    // gets back the editor's values of the settings it had not read.
    void take_back_read();
    // The controller said something: it is there.
    void heard_from_controller();

    Clock& time;
    juce::ListenerList<SessionListener> listeners;
    std::unique_ptr<MIDI> midi;
    std::unique_ptr<Model> model;
    std::unique_ptr<Synchroniser> sync;
    std::unique_ptr<EditHistory> edits;
    std::unique_ptr<KeepAlive> watchdog;
    std::unique_ptr<MemoryCommit> memory;
    std::unique_ptr<UnsavedWork> work;
    int heard = 0;
    // The commit was stopped with its own pass under way, which ends now.
    bool quiet_pass_end = false;
    // Send to ZELTA was asked for while the connection's read runs.
    bool compare_after_connect = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EditorSession)
};
