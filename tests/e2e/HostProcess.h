#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <sys/types.h>

// The end-to-end host running as a process of its own, and the pipe through which
// a test asks it things. Its output goes where this process's goes, so that what
// the sanitizers report shows in the test's log.
class HostProcess
{
public:
    // Starts the host and waits until it has opened its side of the pipe; the
    // variables given are set in its environment besides this process's.
    explicit HostProcess(const juce::String& executable, const juce::StringPairArray& variables = {});
    // Kills the host if it still runs.
    ~HostProcess();

    // It started and has not been seen to end.
    bool running() const { return connected; }

    // How long anything may take before a test gives up on it: generous, since
    // the machine may be busy with other work while the suite runs.
    static constexpr int PATIENCE_MS = 60000;

    // One command, its reply; empty when the host did not answer in time.
    juce::String ask(const juce::String& command, int timeout_ms = PATIENCE_MS);
    // Asks until the reply satisfies done or the timeout passes; the last reply.
    juce::String ask_until(const juce::String& command, const std::function<bool(const juce::String&)>& done,
                           int timeout_ms = PATIENCE_MS);
    // Asks until the reply is exactly expected; whether it came in time.
    bool wait_for(const juce::String& command, const juce::String& expected, int timeout_ms = PATIENCE_MS);

    // Ends the program without a question and waits for the process to end: its
    // exit status, or -1 when it had to be killed.
    int quit(int timeout_ms = PATIENCE_MS);
    // Waits for the process to end by itself: its exit status, or -1 when it
    // had to be killed after the timeout.
    int wait_for_exit(int timeout_ms = PATIENCE_MS);

private:
    class Pipe;

    std::unique_ptr<Pipe> pipe;
    pid_t pid = -1;
    bool connected = false;
};
