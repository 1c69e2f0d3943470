// zelta-cli: backs up, restores and compares a ZELTA's settings from a script,
// through the editor's own link, model, file format and verified passes. Needs
// no window and no display; --help lists its commands and exit statuses.

#include "cli/CliRunner.h"
#include "device/SystemMIDIPorts.h"

#include <cstdio>
#include <iostream>

// MinGW-w64 declares isatty here too, as Windows' own _isatty.
#include <unistd.h>

namespace
{
// Whether standard error shows on a terminal (a console window on Windows) rather
// than going to a file or a pipe.
bool standard_error_is_terminal()
{
    return isatty(fileno(stderr)) != 0;
}
} // namespace

int main(int argc, char* argv[])
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add(juce::String::fromUTF8(argv[i]));
    const auto options = CliOptions::parse(arguments);

    // The message loop and the MIDI ports; no window is made.
    const juce::ScopedJuceInitialiser_GUI framework;
    CliRunner runner(std::make_shared<SystemMIDIPorts>(),
                     std::make_unique<PortMemory>(PortMemory::user_settings_file()), std::cout, std::cerr,
                     standard_error_is_terminal());
    return runner.run(options);
}
