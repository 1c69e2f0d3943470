#include "HostProcess.h"

#include <atomic>
#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

class HostProcess::Pipe : public juce::InterprocessConnection
{
public:
    Pipe() : juce::InterprocessConnection(false) {}
    ~Pipe() override { disconnect(); }

    void connectionMade() override { made.signal(); }
    // Wakes a waiting ask as soon as the host goes away, instead of letting it sit out its
    // timeout.
    void connectionLost() override { answered.signal(); }
    void messageReceived(const juce::MemoryBlock& message) override
    {
        {
            const juce::ScopedLock lock(reply_lock);
            reply = message.toString().substring(1); // past the '>' that starts every reply
        }
        answered.signal();
    }

    juce::WaitableEvent made{true};
    juce::WaitableEvent answered;
    juce::CriticalSection reply_lock;
    juce::String reply;
};

HostProcess::HostProcess(const juce::String& executable, const juce::StringPairArray& variables)
    : pipe(std::make_unique<Pipe>())
{
    static std::atomic<int> serial{0};
    const auto name = "zelta-e2e-" + juce::String(getpid()) + "-" + juce::String(++serial);
    if (!pipe->createPipe(name, -1, true))
        return;

    const std::string path = executable.toStdString();
    const std::string argument = name.toStdString();
    char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>(argument.c_str()), nullptr};
    // This process's environment, with the variables given in place of its own.
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e)
        if (!variables.containsKey(juce::String(*e).upToFirstOccurrenceOf("=", false, false)))
            entries.emplace_back(*e);
    for (const auto& key : variables.getAllKeys())
        entries.push_back((key + "=" + variables[key]).toStdString());
    std::vector<char*> environment;
    for (auto& entry : entries)
        environment.push_back(entry.data());
    environment.push_back(nullptr);
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environment.data()) != 0)
    {
        pid = -1;
        return;
    }
    connected = pipe->made.wait(60000);
}

HostProcess::~HostProcess()
{
    pipe.reset();
    if (pid > 0)
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

juce::String HostProcess::ask(const juce::String& command, int timeout_ms)
{
    if (!connected)
        return {};
    // Drops a signal left by an earlier reply or a lost connection, which would end the wait below
    // too early.
    pipe->answered.reset();
    {
        const juce::ScopedLock lock(pipe->reply_lock);
        pipe->reply = {};
    }
    if (!pipe->sendMessage(juce::MemoryBlock(command.toRawUTF8(), command.getNumBytesAsUTF8())))
        return {};
    if (!pipe->answered.wait(timeout_ms))
        return {};
    const juce::ScopedLock lock(pipe->reply_lock);
    return pipe->reply;
}

juce::String HostProcess::ask_until(const juce::String& command,
                                    const std::function<bool(const juce::String&)>& done, int timeout_ms)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32)timeout_ms;
    for (;;)
    {
        // The deadline is looked at only between asks, so even a timeout of zero asks once.
        const auto reply = ask(command);
        if (done(reply) || juce::Time::getMillisecondCounter() > deadline || !pipe->isConnected())
            return reply;
        juce::Thread::sleep(20);
    }
}

bool HostProcess::wait_for(const juce::String& command, const juce::String& expected, int timeout_ms)
{
    return ask_until(
               command, [&expected](const juce::String& reply) { return reply == expected; }, timeout_ms) ==
           expected;
}

int HostProcess::quit(int timeout_ms)
{
    if (pid <= 0)
        return -1;
    ask("leave", 5000);
    return wait_for_exit(timeout_ms);
}

int HostProcess::wait_for_exit(int timeout_ms)
{
    if (pid <= 0)
        return -1;
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32)timeout_ms;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0)
    {
        if (juce::Time::getMillisecondCounter() > deadline)
        {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            pid = -1;
            connected = false;
            return -1;
        }
        juce::Thread::sleep(20);
    }
    pid = -1;
    connected = false;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
