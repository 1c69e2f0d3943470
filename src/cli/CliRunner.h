#pragma once

#include "cli/CliOptions.h"
#include "cli/CliSession.h"
#include "device/PortMemory.h"

#include <iosfwd>
#include <memory>

// Runs one command of zelta-cli: finds the controller's ports, runs the editor's
// verified passes through a CliSession, reads and writes configuration files as
// the window does, and says what happened on the given streams. Runs on the
// message thread, whose loop it runs while it waits.
class CliRunner
{
public:
    enum Status
    {
        OK = 0,
        DIFFERENT = 1,
        USAGE = 2,
        NO_CONTROLLER = 3,
        NO_HANDSHAKE = 4,
        BAD_FILE = 5,
        NOT_CONFIRMED = 6,
        CANNOT_WRITE = 7
    };

    // How long the controller has to answer the handshake.
    static constexpr int HANDSHAKE_MS = 5000;

    // memory gives the ports the editor last connected to; ports named like the
    // controller are taken when it has none, or none that are listed. A pass's
    // progress is one line rewritten in place when err is a terminal; elsewhere
    // (a log, a pipe) only the sentences go to err.
    CliRunner(std::shared_ptr<MIDIPorts> ports, std::unique_ptr<PortMemory> memory, std::ostream& out,
              std::ostream& err, bool err_is_terminal);
    ~CliRunner();

    // The exit status.
    int run(const CliOptions& options);

private:
    int list_ports();
    int read(const CliOptions& options);
    int send(const CliOptions& options);
    int diff(const CliOptions& options);
    // Stores the settings sent in the controller's memory and checks them; OK or
    // NOT_CONFIRMED, said.
    int commit();

    // Reads a configuration file as the window's OPEN does; BAD_FILE, said, when
    // it is not one.
    int open_file(const juce::String& path, Model& into);
    // Connects to the controller and reads all of its settings; OK or the status
    // of what failed, said.
    int connect(const CliOptions& options);
    // The file first (a file that is not one needs no controller), then the
    // controller.
    int open_and_connect(const CliOptions& options, Model& file);
    int fail(int status, const juce::String& message);
    void show_progress(SyncPass pass, int done);
    void say_connected();

    std::shared_ptr<MIDIPorts> ports;
    std::unique_ptr<PortMemory> memory;
    std::ostream& out;
    std::ostream& err;
    const bool err_is_terminal;
    bool quiet = false;
    bool progress_shown = false;
    juce::String connected_text; // not said yet
    std::unique_ptr<CliSession> session;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CliRunner)
};
