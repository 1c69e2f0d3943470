#include "cli/CliOptions.h"

namespace
{
const char* const OPTIONS[] = {"--help", "-h",      "--version", "--list-ports", "--read",  "--send",
                               "--diff", "--input", "--output",  "--commit",     "--quiet", "-q"};

bool is_option(const juce::String& argument)
{
    for (const auto* option : OPTIONS)
        if (argument == option)
            return true;
    return false;
}
} // namespace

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
    // After a lone "--" every argument is a name, never an option.
    bool options_ended = false;
    for (int i = 0; i < arguments.size() && options.error.isEmpty(); ++i)
    {
        const auto& argument = arguments[i];
        if (options_ended)
            options.error = "unexpected argument \"" + argument + "\" after --";
        else if (argument == "--")
            options_ended = true;
        else if (argument == "--help" || argument == "-h")
            set_command(Command::HELP, {});
        else if (argument == "--version")
            set_command(Command::VERSION, {});
        else if (argument == "--list-ports")
            set_command(Command::LIST_PORTS, {});
        else if (argument == "--read" || argument == "--send" || argument == "--diff" ||
                 argument == "--input" || argument == "--output")
        {
            const juce::String needs =
                argument + " needs " + (argument.endsWith("put") ? "a port name" : "a file");
            if (i + 1 < arguments.size() && arguments[i + 1] == "--")
            {
                options_ended = true;
                ++i;
            }
            juce::String text;
            if (i + 1 < arguments.size())
            {
                const auto& next = arguments[i + 1];
                // A forgotten name must not turn the next option into a file
                // (--read --quiet would write a file named "--quiet").
                if (!options_ended && is_option(next))
                {
                    options.error = needs + ", not the option \"" + next + "\"";
                    break;
                }
                if (!options_ended && next.startsWith("--"))
                {
                    options.error = needs + ", not \"" + next + "\", which is taken for an option (a name " +
                                    "that begins with dashes goes after --: " + argument + " -- " + next +
                                    ")";
                    break;
                }
                text = arguments[++i];
            }
            if (text.isEmpty())
            {
                options.error = needs;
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
           "  --diff FILE       print the settings where the ZELTA and FILE differ;\n"
           "                    the controls' names are FILE's own and not compared\n"
           "  --help            show this text\n"
           "  --version         show the program's version\n"
           "\n"
           "Options:\n"
           "  --input NAME      the MIDI input port the ZELTA sends on\n"
           "  --output NAME     the MIDI output port to the ZELTA\n"
           "                    (without them, the ports the editor last connected to,\n"
           "                    else the first ones named like a ZELTA)\n"
           "  --commit          with --send: also store the settings in the ZELTA's\n"
           "                    memory, as Save to Device does\n"
           "  --quiet           no progress on standard error\n"
           "  --                ends the options: the name after it is taken as it\n"
           "                    is, even one that begins with dashes, and nothing\n"
           "                    may follow it (--read -- --odd-name.zelta)\n"
           "\n"
           "Exit status:\n"
           "  0  done; with --diff: the ZELTA holds what FILE holds\n"
           "  1  with --diff: they differ\n"
           "  2  the command line could not be understood\n"
           "  3  no ZELTA found (no such ports, or they could not be opened)\n"
           "  4  the ZELTA did not answer the handshake\n"
           "  5  FILE could not be read, is too large or is not a valid configuration\n"
           "  6  not every setting was read or confirmed by the ZELTA, or it stopped\n"
           "     answering\n"
           "  7  FILE could not be written\n";
}

juce::String CliOptions::version()
{
    return juce::String("zelta-cli ") + JUCE_APPLICATION_VERSION_STRING;
}
