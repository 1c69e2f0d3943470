#include "cli/CliOptions.h"

CliOptions CliOptions::parse(const juce::StringArray& arguments)
{
    CliOptions options;
    auto set_command = [&options](Command command, const juce::String& file)
    {
        if (options.command != Command::NONE)
            options.error = "give one command only";
        options.command = command;
        options.file = file;
    };
    for (int i = 0; i < arguments.size() && options.error.isEmpty(); ++i)
    {
        const auto& argument = arguments[i];
        const bool has_value = i + 1 < arguments.size();
        auto value = [&]() -> juce::String { return has_value ? arguments[++i] : juce::String(); };

        if (argument == "--help" || argument == "-h")
            set_command(Command::HELP, {});
        else if (argument == "--list-ports")
            set_command(Command::LIST_PORTS, {});
        else if (argument == "--read" || argument == "--send" || argument == "--diff" ||
                 argument == "--input" || argument == "--output")
        {
            const auto text = value();
            if (text.isEmpty())
            {
                options.error = argument + " needs " + (argument.endsWith("put") ? "a port name" : "a file");
                break;
            }
            if (argument == "--read")
                set_command(Command::READ, text);
            else if (argument == "--send")
                set_command(Command::SEND, text);
            else if (argument == "--diff")
                set_command(Command::DIFF, text);
            else if (argument == "--input")
                options.input = text;
            else
                options.output = text;
        }
        else if (argument == "--commit")
            options.commit = true;
        else if (argument == "--quiet" || argument == "-q")
            options.quiet = true;
        else
            options.error = "unknown argument \"" + argument + "\"";
    }
    if (options.error.isEmpty() && options.command == Command::NONE)
        options.error = "no command given";
    if (options.error.isEmpty() && options.commit && options.command != Command::SEND)
        options.error = "--commit goes with --send";
    return options;
}

juce::String CliOptions::usage()
{
    return "Usage: zelta-cli COMMAND [OPTIONS]\n"
           "Backs up, restores and compares the settings of a ZELTA from a script.\n"
           "\n"
           "Commands:\n"
           "  --list-ports      list the MIDI input and output ports, marking those\n"
           "                    named like a ZELTA\n"
           "  --read FILE       read the ZELTA's 83 settings and write them to FILE;\n"
           "                    nothing is written unless every setting was read\n"
           "  --send FILE       send FILE's settings to the ZELTA, each one confirmed\n"
           "  --diff FILE       print the settings where the ZELTA and FILE differ\n"
           "  --help            show this text\n"
           "\n"
           "Options:\n"
           "  --input NAME      the MIDI input port the ZELTA sends on\n"
           "  --output NAME     the MIDI output port to the ZELTA\n"
           "                    (without them, the ports the editor last connected to,\n"
           "                    else the first ones named like a ZELTA)\n"
           "  --commit          with --send: also store the settings in the ZELTA's\n"
           "                    memory, as Save to Device does\n"
           "  --quiet           no progress on standard error\n"
           "\n"
           "Exit status:\n"
           "  0  done; with --diff: the ZELTA holds what FILE holds\n"
           "  1  with --diff: they differ\n"
           "  2  the command line could not be understood\n"
           "  3  no ZELTA found (no such ports, or they could not be opened)\n"
           "  4  the ZELTA did not answer the handshake\n"
           "  5  FILE could not be read or is not a valid configuration\n"
           "  6  not every setting was read or confirmed by the ZELTA\n"
           "  7  FILE could not be written\n";
}
