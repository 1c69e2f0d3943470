#pragma once

#include "ControllerEmulator.h"

#include <juce_events/juce_events.h>

// Sends an emulator's delayed replies when they are due, from the message thread.
class ReplyPump : private juce::Timer
{
public:
    explicit ReplyPump(ControllerEmulator& target) : emulator(target) {}
    ~ReplyPump() override { stopTimer(); }

    // To be called after the emulator received a message: starts the pump when
    // the emulator holds replies back.
    void kick();

private:
    void timerCallback() override;

    ControllerEmulator& emulator;
};
