#include "session/Operations.h"

Operations::Verdict Operations::decide(Running running, Begun begun)
{
    using R = Running;
    using B = Begun;
    switch (running)
    {
        case R::NONE:
            return Verdict::BESIDE;
        case R::CONNECT_READ:
            // The connection's read comes first; the user asking for the
            // controller's values takes it over, its purpose served.
            if (begun == B::OPEN_FILE)
                return Verdict::BESIDE;
            return begun == B::TAKE_CONTROLLERS ? Verdict::ENDS_IT : Verdict::WAITS;
        case R::SEND_TO_ZELTA:
            return begun == B::SAVE_TO_DEVICE ? Verdict::WAITS : Verdict::ENDS_IT;
        case R::SAVE_TO_DEVICE:
            return begun == B::SAVE_TO_DEVICE ? Verdict::IGNORED : Verdict::ENDS_IT;
        case R::TAKE_CONTROLLERS:
            // A file opened while the controller's values come in is the user's
            // latest: it stays, marked where the controller holds otherwise.
            if (begun == B::OPEN_FILE)
                return Verdict::BESIDE;
            return begun == B::SAVE_TO_DEVICE ? Verdict::WAITS : Verdict::ENDS_IT;
    }
    return Verdict::BESIDE;
}

Operations::Running Operations::running(SyncPass pass, bool committing)
{
    if (committing)
        return Running::SAVE_TO_DEVICE;
    switch (pass)
    {
        case SyncPass::CONNECT:
            return Running::CONNECT_READ;
        case SyncPass::COMPARE:
        case SyncPass::SEND:
            return Running::SEND_TO_ZELTA;
        case SyncPass::LOAD:
        case SyncPass::RESET:
            return Running::TAKE_CONTROLLERS;
        case SyncPass::CHECK:
            return Running::SAVE_TO_DEVICE;
        case SyncPass::NONE:
            break;
    }
    return Running::NONE;
}
