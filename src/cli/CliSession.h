#pragma once

#include "session/EditorSession.h"

#include <functional>
#include <memory>
#include <optional>

// The editor session driven one step at a time from the message thread, for the
// command line: connect, let a pass run to its end, replace the model, send it,
// commit it. Each call runs the message loop until what it waits for happened.
class CliSession : private SessionListener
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

    EditorSession& session() { return core; }
    MIDI& link() { return core.link(); }
    Model& configuration() { return core.configuration(); }
    Synchroniser& synchroniser() { return core.synchroniser(); }

private:
    void on_sync_progress() override;
    void on_sync_done(const SyncResult& result) override;
    void on_committed(const CommitResult& outcome) override { committed = outcome; }

    EditorSession core;
    Progress progress;
    std::optional<SyncResult> result;
    std::optional<CommitResult> committed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CliSession)
};
