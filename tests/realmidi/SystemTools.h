#pragma once

// What the real-MIDI tests need from the operating system around them: programs
// of the ALSA utilities run beside the test, the sequencer addresses of ports,
// and the log of the emulator that scripts/real-midi.sh started.
#include <juce_audio_devices/juce_audio_devices.h>

#include <string>
#include <sys/types.h>
#include <vector>

namespace real_midi
{
// A program run in the background with its standard output and error going to
// a file, so that a test can watch what it prints without blocking on a pipe.
// Stopped with SIGINT (the ALSA utilities then close their ports cleanly) when
// the object goes.
class BackgroundProgram
{
public:
    BackgroundProgram(const std::vector<std::string>& command, const juce::File& output);
    ~BackgroundProgram();

    bool running() const { return pid > 0; }
    juce::String output() const { return file.loadFileAsString(); }

private:
    pid_t pid = -1;
    juce::File file;

    JUCE_DECLARE_NON_COPYABLE(BackgroundProgram)
};

// Runs a program to its end; true when it exits with 0.
bool run(const std::vector<std::string>& command);

// The sequencer address ("client:port") of the listed port of that name, as the
// ALSA utilities take it, or an empty string.
std::string input_address(const juce::String& name);
std::string output_address(const juce::String& name);

// The bytes of a message as upper-case hex pairs separated by spaces, as the
// emulator logs them and aseqdump prints them.
juce::String hex(const juce::MidiMessage& message);
juce::String hex(const std::vector<juce::uint8>& bytes);

// Every message an emulator logged as received into that log, in order, in hex.
juce::StringArray received_in(const juce::File& log);
// The same of the emulator whose log ZELTA_EMULATOR_LOG names.
juce::StringArray emulator_received();

// The system-exclusive messages aseqdump printed, in order, in hex.
juce::StringArray dumped_sysex(const juce::String& aseqdump_output);
} // namespace real_midi
