#pragma once

#include "QueueWaker.h"
#include "VirtualController.h"
#include "app/ZELTAApp.h"
#include "device/VirtualMIDIPorts.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

// The ports and the controller the host's editor talks to. A base of the host so
// that they exist before the application object builds the window.
struct EndToEndRig
{
    EndToEndRig();

    std::shared_ptr<VirtualMIDIPorts> ports;
    std::unique_ptr<VirtualController> controller;
};

// The complete editor (the program's own application object, window and main
// component) with its MIDI link on virtual ports, behind which sit a MIDI
// through port that answers nothing and the controller emulator, named as the
// device is. A test drives the window with real mouse and key events; through a
// named pipe it asks the host what the emulator received, what the screen
// shows, and has the emulator act as a user at the controller would.
//
// One command a message, one reply a message; see reply() for the commands.
class EndToEndHost : private EndToEndRig, public ZELTAApp
{
public:
    EndToEndHost();
    ~EndToEndHost() override;

    void initialise(const juce::String& command_line) override;
    void shutdown() override;

private:
    class Pipe : public juce::InterprocessConnection
    {
    public:
        explicit Pipe(EndToEndHost& owner_host) : owner(owner_host) {}
        ~Pipe() override { disconnect(); }

        void connectionMade() override {}
        void connectionLost() override;
        void messageReceived(const juce::MemoryBlock& message) override;

    private:
        EndToEndHost& owner;
    };

    // Every caption the window showed since the last "clear", in order, looked
    // at every 10 ms: a caption shows for under three seconds, which a test on a
    // busy machine could miss between two of its asks.
    class CaptionLog : public juce::Timer
    {
    public:
        explicit CaptionLog(EndToEndHost& owner_host) : owner(owner_host) { startTimer(10); }
        void timerCallback() override;
        juce::StringArray shown;

    private:
        EndToEndHost& owner;
        juce::String last;
    };

    juce::String reply(const juce::String& command);
    // Calls visit for everything inside the showing windows other than the
    // main one (popup menus, file choosers), parents before children.
    void for_each_in_other_windows(const std::function<void(juce::Component&)>& visit) const;

    std::unique_ptr<Pipe> pipe;
    std::unique_ptr<CaptionLog> captions;
    // After every answer: a round trip made while answering may have left an
    // event of the test's waiting in the framework's queue.
    QueueWaker waker;
};
