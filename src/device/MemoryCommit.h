#pragma once

#include "device/Clock.h"
#include "device/MIDI.h"
#include "device/Synchroniser.h"

#include <functional>
#include <vector>

// How storing the settings in the controller's memory ended.
struct CommitResult
{
    enum class Outcome
    {
        STORED,      // the memory, read back, holds every setting of the model
        NOT_STORED,  // after the last try it does not, or could not all be read back
        LINK_LOST,   // the link went down first
        INTERRUPTED, // another pass of the synchroniser took over
        STOPPED      // the model was replaced (a file was opened) before the end
    };

    Outcome outcome = Outcome::NOT_STORED;
    // Tries begun, each of them a commit and the reading of the memory.
    int tries = 0;
    // After the last try: the settings the memory holds otherwise (or that the
    // controller did not take when sent), and those it did not report when read
    // back.
    std::vector<SettingId> not_stored;
    std::vector<SettingId> unread;
};

// Stores the model's settings in the controller's memory and proves it. The
// protocol has no answer to a commit, so after each commit the controller is told
// to reload its settings from its memory and all of them are read back (the
// synchroniser's CHECK pass: the model keeps its values, one the memory holds
// otherwise ends as not on the controller). Settings not confirmed on the
// controller are sent first, each confirmed; while the memory does not prove to
// hold every setting, those that differ are sent again, the commit repeated and
// the memory read again, up to TRIES commits in all.
//
// The commit and the reload keep the synchroniser's pace: as neither is answered,
// neither may probe how close together the controller takes messages, so each
// waits, after the message before it, twice the pause the synchroniser learnt
// and no less than the widest that pause has grown since the link came up.
//
// Its owner hands it the synchroniser's pass endings and the link's loss. Runs on
// the message thread.
class MemoryCommit
{
public:
    static constexpr int TRIES = 3;

    using Done = std::function<void(const CommitResult&)>;

    MemoryCommit(MIDI& link, Synchroniser& sync, Clock& clock, Done done);
    ~MemoryCommit();

    // Begins storing the settings; the outcome is told to done. Waits for a pass
    // of the synchroniser under way to end first. Does nothing while running; ends
    // at once as LINK_LOST when not connected.
    void start();
    bool running() const { return stage != Stage::IDLE; }
    // The synchroniser's pass under way is the commit's own.
    bool owns_pass() const { return running() && own_pass; }

    // A pass of the synchroniser ended: true when it was one of the commit's own,
    // whose outcome its owner then does not show as a pass of its own.
    bool take(const SyncResult& result);
    // The link went down: a running commit ends unproven.
    void on_disconnected();
    // The model is about to be replaced: a running commit ends as STOPPED, and
    // nothing of the new model is sent or stored in its name.
    void stop();
    // Another command takes over: a running commit ends as INTERRUPTED, whatever
    // its stage, and does not go on after that command.
    void interrupt();

private:
    enum class Stage
    {
        IDLE,
        SEND,   // sending the settings not confirmed on the controller
        COMMIT, // the commit waits for its moment
        RELOAD, // the reload waits for its moment
        CHECK   // the memory is read back
    };

    void begin_try();
    // Does what the stage calls for as soon as it may.
    void advance();
    // Whether a paced message may go out now; if not, the timer is set for then.
    bool paced();
    void finish(CommitResult::Outcome outcome);
    void on_tick();

    MIDI& link;
    Synchroniser& sync;
    Done done;
    Stage stage = Stage::IDLE;
    // A pass of the commit's own is under way.
    bool own_pass = false;
    int tries = 0;
    // The settings the last reading of the memory got no answer for.
    std::vector<SettingId> unread;

    Clock& clock;
    // Last: it goes first, before anything its calls use.
    std::unique_ptr<Clock::Timer> timer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MemoryCommit)
};
