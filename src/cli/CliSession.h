#pragma once

#include "device/KeepAlive.h"
#include "device/MIDI.h"
#include "device/MIDIListener.h"
#include "device/MemoryCommit.h"
#include "device/Synchroniser.h"
#include "model/Model.h"
#include "model/ModelOwner.h"

#include <functional>
#include <memory>
#include <optional>

// The editor's link, model and synchroniser without a window, driven one step at
// a time from the message thread: connect, let a pass run to its end, replace the
// model, send it. The model and the controller are kept in step as the window
// keeps them: the controller's reports go through the synchroniser, and every
// change of the model goes to the controller. The keep-alive watches over the
// controller as the window's does, so that a controller gone half way through a
// pass is told from settings it did not answer.
class CliSession : public MIDIListener, public ModelOwner, public SyncListener
{
public:
    // Told of a running pass's progress, and once more when it ended.
    using Progress = std::function<void(SyncPass pass, int done)>;

    CliSession(std::shared_ptr<MIDIPorts> ports, Progress progress);
    ~CliSession() override;

    // Opens the pair and sends the handshake and the queries; false when the
    // ports could not be opened.
    bool open(int input_index, int output_index);
    // Runs the message loop until the controller answered the handshake, at most
    // patience_ms; false (and the ports closed) when it did not.
    bool await_handshake(int patience_ms);
    // Runs the message loop until the running pass (the one open or send_all
    // began) has ended, and returns how it ended; none when the link went down
    // first, or when settings went unanswered and the controller then answers
    // nothing more (it went away before the end).
    std::optional<SyncResult> finish();
    // Puts a configuration in place of the model, as opening a file does (nothing
    // is sent); false, with the model as it was, when it is not one.
    bool replace_model(const juce::String& text);
    // Sends every setting of the model, each confirmed, and waits for the end.
    std::optional<SyncResult> send_all();
    // Stores the model's settings in the controller's memory and proves it by
    // reading the memory back (MemoryCommit); returns how it ended.
    CommitResult commit();
    void close();

    MIDI& link() { return *midi; }
    Model& configuration() { return *model; }
    Synchroniser& synchroniser() { return *sync; }

    // What the link, the model and the synchroniser tell the session.
    void on_state(MIDIState state) override;
    void on_set_analog(int index, const MIDIAnalog& settings) override;
    void on_set_digital(int index, const MIDIDigital& settings) override;
    void on_set_led(int index, const MIDILED& settings) override;
    void on_cc(int, int, int) override {}
    void on_note_on(int, int, int) override {}
    void on_note_off(int, int, int) override {}
    void on_ping() override;

    void on_analog_change(int index) override;
    void on_digital_change(int index) override;
    void on_led_change(int index) override;

    void on_sync_progress() override;
    void on_sync_done(const SyncResult& result) override;
    void on_sync_state() override {}
    void on_sync_differs(SettingId) override {}

private:
    void changed(SettingId id);
    // The controller said something: it is there.
    void heard_from_controller();

    Progress progress;
    std::unique_ptr<MIDI> midi;
    std::unique_ptr<Model> model;
    std::unique_ptr<Synchroniser> sync;
    std::unique_ptr<KeepAlive> keep_alive;
    std::unique_ptr<MemoryCommit> memory;
    std::optional<SyncResult> result;
    std::optional<CommitResult> committed;
    int words_heard = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CliSession)
};
