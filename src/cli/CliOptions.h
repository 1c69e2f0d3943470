#pragma once

#include <juce_core/juce_core.h>

// The command line of zelta-cli, the editor's companion for scripts: one command
// and its options, read from the program's arguments.
struct CliOptions
{
    enum class Command
    {
        NONE,
        HELP,
        VERSION,
        LIST_PORTS,
        READ,
        SEND,
        DIFF
    };

    Command command = Command::NONE;
    juce::String file;   // the configuration file of --read, --send and --diff
    juce::String input;  // empty: found by itself
    juce::String output; // empty: found by itself
    bool commit = false; // --send then stores the settings in the controller's memory
    bool quiet = false;  // no progress on standard error
    // Empty when every argument was understood, else what was wrong.
    juce::String error;

    static CliOptions parse(const juce::StringArray& arguments);
    // The text --help prints.
    static juce::String usage();
    // What follows a command line not understood, in place of the whole help.
    static constexpr const char* HINT = "Run zelta-cli --help for the options.";
    // The line --version prints.
    static juce::String version();
};
