#include "SystemTools.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace real_midi
{
namespace
{
// Starts the command with its output going to the file (when given); the
// child's pid, or -1.
pid_t spawn(const std::vector<std::string>& command, const char* output_path)
{
    // The pointers borrow the words of command, which must hold at least the program's name, as
    // argv[0] is looked up in PATH.
    std::vector<char*> argv;
    for (const auto& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output_path != nullptr)
    {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_path, O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        // Must come after the open: standard error then shares the file and its write offset, so
        // neither stream overwrites the other.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    pid_t child = -1;
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        child = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// The first device of that name wins; an identifier "128-0" comes back as "128:0".
std::string address_of(const juce::Array<juce::MidiDeviceInfo>& devices, const juce::String& name)
{
    // The framework names a port "client-port"; the ALSA utilities take "client:port".
    for (const auto& device : devices)
        if (device.name == name)
            return device.identifier.replaceCharacter('-', ':').toStdString();
    return {};
}
} // namespace

BackgroundProgram::BackgroundProgram(const std::vector<std::string>& command, const juce::File& output)
    : file(output)
{
    pid = spawn(command, output.getFullPathName().toRawUTF8());
}

BackgroundProgram::~BackgroundProgram()
{
    // After a failed start pid is -1, and kill(-1) would signal every process the user may signal.
    if (pid <= 0)
        return;
    kill(pid, SIGINT);
    int status = 0;
    waitpid(pid, &status, 0);
}

bool run(const std::vector<std::string>& command)
{
    const pid_t child = spawn(command, nullptr);
    if (child <= 0)
        return false;
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return false;
    // The exit code means something only after a normal exit, so a child ended by a signal counts
    // as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string input_address(const juce::String& name)
{
    return address_of(juce::MidiInput::getAvailableDevices(), name);
}

std::string output_address(const juce::String& name)
{
    return address_of(juce::MidiOutput::getAvailableDevices(), name);
}

juce::String hex(const juce::MidiMessage& message)
{
    return juce::String::toHexString(message.getRawData(), message.getRawDataSize()).toUpperCase();
}

juce::String hex(const std::vector<juce::uint8>& bytes)
{
    return juce::String::toHexString(bytes.data(), (int)bytes.size()).toUpperCase();
}

juce::StringArray received_in(const juce::File& log)
{
    juce::StringArray received;
    for (const auto& line : juce::StringArray::fromLines(log.loadFileAsString()))
        if (line.startsWith("received "))
            received.add(line.fromFirstOccurrenceOf("received ", false, false).trim());
    return received;
}

juce::StringArray emulator_received()
{
    const char* path = std::getenv("ZELTA_EMULATOR_LOG");
    if (path == nullptr)
        return {};
    return received_in(juce::File(path));
}

juce::StringArray dumped_sysex(const juce::String& aseqdump_output)
{
    // A line looks like " 14:0   System exclusive           F0 00 21 13 01 00 F7".
    juce::StringArray messages;
    for (const auto& line : juce::StringArray::fromLines(aseqdump_output))
        if (line.contains("System exclusive"))
            messages.add(line.fromFirstOccurrenceOf("System exclusive", false, false).trim());
    return messages;
}
} // namespace real_midi
