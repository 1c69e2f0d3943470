#pragma once

#include "device/SyncListener.h"

// What runs on the controller at a time, and what a command the user begins does
// to the operation under way: it goes on beside it, waits for its end, ends it
// (the ended one reports what it did not finish) or, the same one running, is
// not begun twice. The session asks before each command.
class Operations
{
public:
    enum class Running
    {
        NONE,
        CONNECT_READ,     // the connection's read of every setting
        SEND_TO_ZELTA,    // its comparing read, or its sending
        SAVE_TO_DEVICE,   // the memory commit: its sending, commit, reload and check
        TAKE_CONTROLLERS, // Load from ZELTA, Reset to default, Restore to Factory
    };
    enum class Begun
    {
        OPEN_FILE,
        SEND_TO_ZELTA,
        SAVE_TO_DEVICE,
        TAKE_CONTROLLERS,
    };
    enum class Verdict
    {
        BESIDE,  // both go on
        WAITS,   // the command begins when the running operation ends
        ENDS_IT, // the running operation ends, and the command begins
        IGNORED  // the same operation runs already
    };

    static Verdict decide(Running running, Begun begun);
    // The operation under way, from the synchroniser's pass and whether the
    // memory commit runs (its passes are its own).
    static Running running(SyncPass pass, bool committing);
};
