#pragma once

#include "ControllerEmulator.h"

#include "device/Clock.h"

// Sends an emulator's delayed replies when they are due, from the message thread.
class ReplyPump
{
public:
    explicit ReplyPump(ControllerEmulator& target, Clock& clock = Clock::system());

    // To be called after the emulator received a message: starts the pump when
    // the emulator holds replies back.
    void kick();

private:
    void on_tick();

    ControllerEmulator& emulator;
    Clock& clock;
    std::unique_ptr<Clock::Timer> timer;
};
