#include "cli/CliRunner.h"

#include "device/SettingsDiff.h"
#include "session/ConfigurationFile.h"
#include "session/DiffTexts.h"
#include "session/SyncTexts.h"

#include <ostream>

namespace
{
// Starts failure messages only; progress and success sentences go without it.
const char* const PROGRAM = "zelta-cli: ";

juce::String quoted(const juce::String& text)
{
    return "\"" + text + "\"";
}

// Every one of them, by the names the editor's picture gives them, in its order.
juce::String names(const std::vector<SettingId>& ids)
{
    juce::StringArray parts;
    for (const auto id : SyncTexts::in_picture_order(ids))
        parts.add(DiffTexts::name(id));
    return parts.joinIntoString(", ");
}
} // namespace

CliRunner::CliRunner(std::shared_ptr<MIDIPorts> midi_ports, std::unique_ptr<PortMemory> port_memory,
                     std::ostream& out_stream, std::ostream& err_stream, bool err_terminal)
    : ports(std::move(midi_ports))
    , memory(std::move(port_memory))
    , out(out_stream)
    , err(err_stream)
    , err_is_terminal(err_terminal)
{
}

CliRunner::~CliRunner() = default;

int CliRunner::run(const CliOptions& options)
{
    quiet = options.quiet;
    if (options.error.isNotEmpty())
    {
        err << PROGRAM << options.error << "\n" << CliOptions::HINT << "\n";
        return USAGE;
    }
    switch (options.command)
    {
        case CliOptions::Command::HELP:
            out << CliOptions::usage();
            return OK;
        case CliOptions::Command::VERSION:
            out << CliOptions::version() << "\n";
            return OK;
        case CliOptions::Command::LIST_PORTS:
            return list_ports();
        case CliOptions::Command::READ:
            return read(options);
        case CliOptions::Command::SEND:
            return send(options);
        case CliOptions::Command::DIFF:
            return diff(options);
        case CliOptions::Command::NONE:
        default:
            err << PROGRAM << "no command given\n" << CliOptions::HINT << "\n";
            return USAGE;
    }
}

int CliRunner::list_ports()
{
    auto list = [this](const char* side, const juce::StringArray& names)
    {
        for (const auto& name : names)
            out << side << name << (PortMemory::named_like_controller(name) ? "  (named like a ZELTA)" : "")
                << "\n";
    };
    const auto inputs = ports->inputs();
    const auto outputs = ports->outputs();
    list("input   ", inputs);
    list("output  ", outputs);
    if (inputs.isEmpty() && outputs.isEmpty() && !quiet)
    {
        const auto why = ports->unavailable();
        err << (why.isEmpty() ? juce::String("This computer lists no MIDI ports")
                              : why.substring(0, 1).toUpperCase() + why.substring(1))
            << ".\n";
    }
    return OK;
}

int CliRunner::read(const CliOptions& options)
{
    if (const int status = connect(options); status != OK)
        return status;
    if (const auto problem =
            ConfigurationFile::save(juce::File::getCurrentWorkingDirectory().getChildFile(options.file),
                                    quoted(options.file), session->configuration().write());
        problem.isNotEmpty())
        return fail(CANNOT_WRITE, problem);
    if (!quiet)
        err << "All " << SettingId::COUNT << " settings read from your ZELTA into " << options.file << "\n";
    return OK;
}

int CliRunner::send(const CliOptions& options)
{
    Model file(nullptr);
    if (const int status = open_and_connect(options, file); status != OK)
        return status;
    // Has to come after connect, whose pass left the controller's settings in the session's model.
    // Nothing is sent until send_all.
    session->replace_model(file.write());
    const auto result = session->send_all();
    if (!result)
        return fail(NOT_CONFIRMED, "the connection to your ZELTA was lost while sending");
    // Returning here keeps commit from running after an incomplete send, which is what the last
    // part of the message tells.
    if (!result->failed.empty())
        return fail(NOT_CONFIRMED, SyncTexts::settings((int)result->failed.size()) +
                                       " not confirmed by your ZELTA: " + names(result->failed) +
                                       (options.commit ? "; nothing was stored in its memory" : ""));
    if (options.commit)
        if (const int status = commit(); status != OK)
            return status;
    if (!quiet)
        err << "All " << SettingId::COUNT << " settings sent and confirmed"
            << (options.commit ? ", stored in your ZELTA's memory and checked" : "") << "\n";
    return OK;
}

int CliRunner::commit()
{
    const auto stored = session->commit();
    using Outcome = CommitResult::Outcome;
    if (stored.outcome == Outcome::STORED)
        return OK;
    // Neither STORED nor NOT_STORED is taken as a lost link; the two lists below are reported for
    // NOT_STORED alone.
    if (stored.outcome != Outcome::NOT_STORED)
        return fail(NOT_CONFIRMED,
                    "the connection to your ZELTA was lost while storing the settings in its memory");
    const auto tries = " after " + juce::String(stored.tries) + (stored.tries == 1 ? " try" : " tries");
    juce::StringArray parts;
    if (!stored.not_stored.empty())
        parts.add(SyncTexts::settings((int)stored.not_stored.size()) + " not stored in your ZELTA's memory" +
                  tries + ": " + names(stored.not_stored));
    // The number of tries is said once: with 3 tries and both lists filled, the first part says
    // "after 3 tries" and this one leaves it out; with only unread settings it is said here.
    if (!stored.unread.empty())
        parts.add(SyncTexts::settings((int)stored.unread.size()) +
                  " could not be read back from your ZELTA's memory" +
                  (stored.not_stored.empty() ? tries : juce::String()) + ": " + names(stored.unread));
    return fail(NOT_CONFIRMED, parts.joinIntoString("; "));
}

int CliRunner::diff(const CliOptions& options)
{
    Model file(nullptr);
    if (const int status = open_and_connect(options, file); status != OK)
        return status;
    // The file is the first side and the controller the second; the two labels passed to lines
    // follow that order.
    const SettingsDiff differences(file, session->configuration());
    for (const auto& line : DiffTexts::lines(differences, "in the file", "on the controller"))
        out << line << "\n";
    // The verb follows the settings and not the controls: 3 settings on 1 control "differ", 1
    // setting on 1 control "differs".
    if (!quiet)
        err << (differences.empty() ? juce::String("Your ZELTA holds what the file holds")
                                    : SyncTexts::settings(differences.settings()) + " on " +
                                          juce::String(differences.controls()) +
                                          (differences.controls() == 1 ? " control" : " controls") +
                                          (differences.settings() == 1 ? " differs" : " differ"))
            << "\n";
    return differences.empty() ? OK : DIFFERENT;
}

int CliRunner::open_and_connect(const CliOptions& options, Model& file)
{
    if (const int status = open_file(options.file, file); status != OK)
        return status;
    return connect(options);
}

int CliRunner::open_file(const juce::String& path, Model& into)
{
    const auto problem =
        ConfigurationFile::open(juce::File::getCurrentWorkingDirectory().getChildFile(path), quoted(path),
                                [&into](const juce::String& text) { return into.read(text); });
    return problem.isEmpty() ? OK : fail(BAD_FILE, problem);
}

int CliRunner::connect(const CliOptions& options)
{
    const auto inputs = ports->inputs();
    const auto outputs = ports->outputs();
    auto found = memory != nullptr ? memory->find(inputs, outputs) : std::nullopt;
    if (!found)
        found = PortMemory().find(inputs, outputs);
    int input = found ? found->first : -1;
    int output = found ? found->second : -1;
    if (options.input.isNotEmpty())
        input = inputs.indexOf(options.input);
    if (options.output.isNotEmpty())
        output = outputs.indexOf(options.output);

    if (options.input.isNotEmpty() && input < 0)
        return fail(NO_CONTROLLER,
                    "no MIDI input named " + quoted(options.input) + " (--list-ports lists them)");
    if (options.output.isNotEmpty() && output < 0)
        return fail(NO_CONTROLLER,
                    "no MIDI output named " + quoted(options.output) + " (--list-ports lists them)");
    if (input < 0 || output < 0)
    {
        const auto why = ports->unavailable();
        return fail(NO_CONTROLLER,
                    "no ZELTA found: " + (why.isEmpty() ? juce::String("no MIDI ports named like "
                                                                       "one (--list-ports lists them)")
                                                        : why));
    }

    session =
        std::make_unique<CliSession>(ports, [this](SyncPass pass, int done) { show_progress(pass, done); });
    const auto where = quoted(inputs[input]) + " and " + quoted(outputs[output]);
    if (!session->open(input, output))
        return fail(NO_CONTROLLER, "the MIDI ports " + where + " could not be opened");
    // Said when the handshake is answered, before the progress of the pass that
    // starts with it.
    connected_text = "Connected to your ZELTA on " + where;
    if (!session->await_handshake(HANDSHAKE_MS))
    {
        connected_text.clear();
        return fail(NO_HANDSHAKE, "no ZELTA answered on the MIDI ports " + where);
    }
    say_connected();
    const auto result = session->finish();
    if (!result)
        return fail(NOT_CONFIRMED, "the connection to your ZELTA was lost while reading its settings");
    if (!result->failed.empty())
        return fail(NOT_CONFIRMED, SyncTexts::settings((int)result->failed.size()) +
                                       " could not be read from your ZELTA: " + names(result->failed));
    return OK;
}

int CliRunner::fail(int status, const juce::String& message)
{
    // The progress line has no line end of its own; without this the message would be appended to
    // it.
    if (progress_shown)
        err << "\n";
    progress_shown = false;
    err << PROGRAM << message << "\n";
    return status;
}

void CliRunner::say_connected()
{
    if (!quiet && connected_text.isNotEmpty())
        err << connected_text << "\n";
    connected_text.clear();
}

// One line, rewritten in place as the pass goes on; nothing where that would
// leave a line for every step.
void CliRunner::show_progress(SyncPass pass, int done)
{
    if (quiet)
        return;
    say_connected();
    // NONE comes once a pass has ended and closes the progress line; clearing progress_shown keeps
    // fail from ending it again.
    if (pass == SyncPass::NONE)
    {
        if (progress_shown)
            err << "\n";
        progress_shown = false;
        return;
    }
    // Tested after say_connected so that the connected sentence still reaches a log or a pipe.
    if (!err_is_terminal)
        return;
    err << "\r" << SyncTexts::progress(pass, done) << std::flush;
    progress_shown = true;
}
