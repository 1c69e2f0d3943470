#include "FileFaults.h"
#include "MessageLoop.h"
#include "ScratchFolder.h"
#include "VirtualController.h"

#include "cli/CliOptions.h"
#include "cli/CliRunner.h"
#include "device/ModelMessages.h"
#include "device/SysEx.h"
#include "device/SystemMIDIPorts.h"
#include "device/VirtualMIDIPorts.h"
#include "session/DiffTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

using Kind = ControllerEmulator::Kind;
using Settings = ControllerEmulator::Settings;
using Status = CliRunner::Status;

namespace
{
// Every setting of a controller, analog controls, then buttons, then LEDs, from
// one of its banks (current, stored or factory).
std::vector<Settings> bank(const ControllerEmulator& controller,
                           Settings (ControllerEmulator::*which)(Kind, int) const)
{
    std::vector<Settings> all;
    // The fixed order of kinds and indexes lets two banks be compared entry by entry. The getter
    // comes in as a member pointer, so the same loop reads the current or the stored settings.
    for (auto kind : {Kind::ANALOG, Kind::DIGITAL, Kind::LED})
        for (int i = 0; i < ControllerEmulator::count(kind); ++i)
            all.push_back((controller.*which)(kind, i));
    return all;
}

// What a controller holds once it has taken every setting of the model.
std::vector<Settings> held_for(const Model& model)
{
    // An emulator outside the port lists, whose replies are dropped. Sending it the model as
    // messages gives the expected bank in the controller's own form, such as a channel counted
    // from 0, without a second conversion here.
    ControllerEmulator taker([](const juce::MidiMessage&) {});
    for (int i = 0; i < Model::ANALOG_COUNT; ++i)
        taker.receive(SysEx::analog(i, ModelMessages::message(*model.analog(i))));
    // There is one LED for each button, so one index serves both.
    for (int i = 0; i < Model::DIGITAL_COUNT; ++i)
    {
        taker.receive(SysEx::digital(i, ModelMessages::message(*model.digital(i))));
        taker.receive(SysEx::led(i, ModelMessages::message(*model.led(i))));
    }
    return bank(taker, &ControllerEmulator::current);
}

// Where the messages with this command byte are in what the controller received.
std::vector<size_t> places(const ControllerEmulator& controller, int command)
{
    std::vector<size_t> found;
    const auto& log = controller.received();
    // JUCE leaves the framing F0 and F7 out of the SysEx data, so the command is at index 4: F0 00
    // 21 13 01 00 F7 has five data bytes, the last of them command 0x00. The size has to be
    // checked before that byte is read.
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i].isSysEx() && log[i].getSysExDataSize() > 4 && log[i].getSysExData()[4] == command)
            found.push_back(i);
    return found;
}

juce::StringArray words(const juce::String& line)
{
    // JUCE keeps the quotes around a quoted token, so they are stripped afterwards: --input "ZELTA
    // In" becomes the two words --input and ZELTA In.
    auto tokens = juce::StringArray::fromTokens(line, " ", "\"");
    for (auto& token : tokens)
        token = token.unquoted();
    return tokens;
}
} // namespace

TEST(CliOptions, ReadsOneCommandAndItsOptions)
{
    struct Case
    {
        const char* arguments;
        CliOptions::Command command;
        const char* error; // a part of the message; empty: none
    };
    using C = CliOptions::Command;
    const Case cases[] = {
        {"--read a.zelta --input \"ZELTA In\" --output Out --quiet", C::READ, ""},
        {"--send a.zelta --commit", C::SEND, ""},
        {"--diff a.zelta", C::DIFF, ""},
        {"--list-ports", C::LIST_PORTS, ""},
        {"--help", C::HELP, ""},
        {"--version", C::VERSION, ""},
        {"", C::NONE, "no command given"},
        {"--read", C::READ, "--read needs a file"},
        {"--read a.zelta --send b.zelta", C::SEND, "one command only"},
        {"--read a.zelta --commit", C::READ, "--commit goes with --send"},
        {"--read a.zelta --input", C::READ, "--input needs a port name"},
        {"--reed a.zelta", C::NONE, "unknown argument \"--reed\""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.arguments);
        const auto options = CliOptions::parse(words(c.arguments));
        EXPECT_TRUE(options.error.contains(c.error)) << options.error;
        EXPECT_EQ(options.error.isEmpty(), juce::String(c.error).isEmpty());
        if (options.error.isEmpty())
        {
            EXPECT_EQ(options.command, c.command);
        }
    }
    const auto full = CliOptions::parse(words(cases[0].arguments));
    EXPECT_EQ(full.file, "a.zelta");
    EXPECT_EQ(full.input, "ZELTA In");
    EXPECT_EQ(full.output, "Out");
    EXPECT_TRUE(full.quiet);
}

// A name forgotten before an option never turns the option into a file or a
// port; a lone "--" lets the one name after it begin with dashes.
TEST(CliOptions, NeverTakesAnOptionForAName)
{
    struct Case
    {
        const char* arguments;
        const char* file;
        const char* input;
        const char* error; // a part of the message; empty: none
    };
    // Two dashes at the start are enough to refuse a name, whether or not it is a known option. A
    // single dash is refused only for a known option: -q is turned down, -odd-name.zelta is taken
    // as a file. After a lone -- one name is taken as it stands and nothing may follow it, so in
    // --quiet --diff -- --quiet the first word is the option and the last is the file.
    const Case cases[] = {
        {"--read --quiet", "", "", "--read needs a file, not the option \"--quiet\""},
        {"--send --commit", "", "", "--send needs a file, not the option \"--commit\""},
        {"--diff -q a.zelta", "", "", "--diff needs a file, not the option \"-q\""},
        {"--read a.zelta --input --output Out", "", "",
         "--input needs a port name, not the option \"--output\""},
        {"--read --odd-name.zelta", "", "",
         "(a name that begins with dashes goes after --: --read -- --odd-name.zelta)"},
        {"--read --", "", "", "--read needs a file"},
        {"--read -- --odd-name.zelta", "--odd-name.zelta", "", ""},
        {"--quiet --diff -- --quiet", "--quiet", "", ""},
        {"--read a.zelta --input -- --In", "a.zelta", "--In", ""},
        {"--read -odd-name.zelta", "-odd-name.zelta", "", ""},
        {"--list-ports --", "", "", ""},
        {"--read -- a.zelta --quiet", "", "", "unexpected argument \"--quiet\" after --"},
        {"-- --read a.zelta", "", "", "unexpected argument \"--read\" after --"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.arguments);
        const auto options = CliOptions::parse(words(c.arguments));
        EXPECT_TRUE(options.error.contains(c.error)) << options.error;
        EXPECT_EQ(options.error.isEmpty(), juce::String(c.error).isEmpty()) << options.error;
        // File and input count only in rows that parse; the empty columns of the failing rows are
        // not expectations.
        if (options.error.isEmpty())
        {
            EXPECT_EQ(options.file, c.file);
            EXPECT_EQ(options.input, c.input);
        }
    }
    // The usage text has to show the same way out that the error message suggests.
    EXPECT_TRUE(CliOptions::usage().contains("--read -- --odd-name.zelta"));
}

// zelta-cli's commands in this process, on virtual ports, against a controller
// emulator listed as "ZELTA" after a device that answers nothing.
class Cli : public testing::Test
{
public:
    Cli()
    {
        ports->add_device("Midi Through", [](const juce::MidiMessage&) {});
        controller = std::make_unique<VirtualController>(*ports, "ZELTA");
        // Settings unlike the editor's defaults, so that a default passed off as
        // the controller's shows.
        juce::Random random(9);
        for (auto kind : {Kind::ANALOG, Kind::DIGITAL, Kind::LED})
            for (int i = 0; i < (kind == Kind::ANALOG ? Model::ANALOG_COUNT : Model::DIGITAL_COUNT); ++i)
                controller->set_current(kind, i,
                                        {(juce::uint8)random.nextInt(16),
                                         (juce::uint8)(random.nextBool() ? 1 : 2),
                                         (juce::uint8)random.nextInt(128), (juce::uint8)random.nextInt(128),
                                         (juce::uint8)random.nextInt(128)});
    }

    // on_terminal: standard error is a terminal rather than a log.
    int run(const juce::String& arguments, bool on_terminal = true)
    {
        // Emptied first, so that the checks after a run see the output of that run alone.
        out.str({});
        err.str({});
        // The runner and its PortMemory are new each time: no pair is remembered from the run
        // before, so without --input and --output the controller has to be found by its name
        // again.
        CliRunner runner(ports, std::make_unique<PortMemory>(), out, err, on_terminal);
        return runner.run(CliOptions::parse(words(arguments)));
    }

    juce::String path(const char* name) const
    {
        // Quoted so that words keeps a path with spaces in one piece.
        return "\"" + folder.getChildFile(name).getFullPathName() + "\"";
    }
    juce::File file(const char* name) const { return folder.getChildFile(name); }

    juce::StringArray out_lines() const
    {
        // Without trimEnd the final line break would add an empty last line.
        return juce::StringArray::fromLines(juce::String(out.str()).trimEnd());
    }

    std::shared_ptr<VirtualMIDIPorts> ports = std::make_shared<VirtualMIDIPorts>();
    std::unique_ptr<VirtualController> controller;
    ScratchFolder scratch{"zelta-cli"};
    juce::File folder = scratch.folder();
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(Cli, ReadSendAndDiffRoundTripTheControllersSettings)
{
    ASSERT_EQ(run("--read " + path("a.zelta")), Status::OK) << err.str();
    // The carriage return right after the first line opens the progress line, because run acts as
    // if on a terminal unless told otherwise.
    EXPECT_TRUE(juce::String(err.str()).startsWith("Connected to your ZELTA on \"ZELTA\" and \"ZELTA\"\n\r"))
        << err.str();
    EXPECT_TRUE(juce::String(err.str()).contains("Reading settings... 83 of 83")) << err.str();
    const auto original = controller->current(Kind::ANALOG, 4);

    // The controller changes one setting: --diff names exactly that one.
    auto changed = original;
    // Adding 5 modulo 16 always gives a different channel that is still in range: 13 becomes 2.
    // The report counts channels from 1, so --diff would then say channel 14 in the file and 3 on
    // the controller.
    changed.channel = (juce::uint8)((original.channel + 5) % 16);
    controller->set_current(Kind::ANALOG, 4, changed);
    ASSERT_EQ(run("--diff " + path("a.zelta") + " --quiet"), Status::DIFFERENT) << err.str();
    EXPECT_EQ(out_lines(), juce::StringArray(DiffTexts::name({SettingKind::ANALOG, 4}) + ": channel " +
                                             juce::String(original.channel + 1) + " in the file, " +
                                             juce::String(changed.channel + 1) + " on the controller"));
    EXPECT_EQ(err.str(), "");

    // --send puts the file back, each setting confirmed; then they are equal, and
    // reading again gives the same file.
    controller->clear_received();
    ASSERT_EQ(run("--send " + path("a.zelta") + " --commit"), Status::OK) << err.str();
    EXPECT_EQ(controller->current(Kind::ANALOG, 4), original);
    // The commit comes after the last setting sent, and the reload that checks it
    // right after it.
    const auto commits = places(*controller, SysEx::COMMIT);
    ASSERT_EQ(commits.size(), 1u);
    // The log was emptied before --send, so these places cannot come from the earlier commands;
    // back() is the last analog setting sent.
    EXPECT_GT(commits[0], places(*controller, SysEx::ANALOG).back());
    EXPECT_EQ(places(*controller, SysEx::RELOAD), std::vector<size_t>{commits[0] + 1});
    EXPECT_EQ(run("--diff " + path("a.zelta")), Status::OK) << err.str();
    // Equal settings leave standard output empty, as it carries only the differences.
    EXPECT_EQ(out.str(), "");
    // The same settings have to produce the same text, so the two files can be compared as
    // strings.
    ASSERT_EQ(run("--read " + path("b.zelta")), Status::OK);
    EXPECT_EQ(file("b.zelta").loadFileAsString(), file("a.zelta").loadFileAsString());

    EXPECT_EQ(run("--list-ports"), Status::OK);
    EXPECT_EQ(out_lines(),
              juce::StringArray({"input   Midi Through", "input   ZELTA  (named like a ZELTA)",
                                 "output  Midi Through", "output  ZELTA  (named like a ZELTA)"}));
}

// Names are the file's own: a file that differs from the controller only by its
// names holds what the controller holds, and the help says so.
TEST_F(Cli, DiffLeavesNamesAside)
{
    ASSERT_EQ(run("--read " + path("a.zelta")), Status::OK) << err.str();
    Model named(nullptr);
    ASSERT_TRUE(named.read(file("a.zelta").loadFileAsString()));
    named.analog(7)->set_name("Filter cutoff");
    named.digital(0)->set_name(juce::String::fromUTF8("R\xc3\xa9verb"));
    named.led(1)->set_name(juce::String::fromUTF8("\xc3\x98 Sub"));
    ASSERT_TRUE(file("named.zelta").replaceWithText(named.write()));
    EXPECT_EQ(run("--diff " + path("named.zelta")), Status::OK) << out.str() << err.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(CliOptions::usage().contains("names are FILE's own and not compared"));
}

// A controller that answers every message late, in a fast stream, and loses a
// reply on the way, is read whole: no setting that was only slow is given up.
TEST_F(Cli, ASlowControllerIsReadWhole)
{
    // The reference file, read before any delay is set.
    ASSERT_EQ(run("--read " + path("fast.zelta")), Status::OK) << err.str();
    struct Case
    {
        const char* what;
        double reply_delay;
    };
    const Case cases[] = {{"replies in 400 ms", 400.0}, {"round trips of a second", 1000.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        controller->set_reply_delay(c.reply_delay);
        controller->set_reply_spacing(6.0);
        controller->drop_reply(20);
        EXPECT_EQ(run("--read " + path("slow.zelta")), Status::OK) << err.str();
        EXPECT_EQ(file("slow.zelta").loadFileAsString(), file("fast.zelta").loadFileAsString());
        // Deleted so that the second case cannot pass on the file the first one wrote.
        ASSERT_TRUE(file("slow.zelta").deleteFile());
    }
}

TEST_F(Cli, FailuresHaveTheirOwnStatusAndSayWhy)
{
    ASSERT_EQ(run("--read " + path("good.zelta")), Status::OK);
    Model refused(nullptr);
    ASSERT_TRUE(refused.read(file("good.zelta").loadFileAsString()));
    refused.led(2)->set_number((refused.led(2)->number() + 1) % 128);
    ASSERT_TRUE(file("refused.zelta").replaceWithText(refused.write()));
    ASSERT_TRUE(
        file("truncated.zelta").replaceWithText(file("good.zelta").loadFileAsString().substring(0, 900)));
    ASSERT_TRUE(file("deep.zelta").replaceWithText("<ZELTA>" + juce::String::repeatedString("<a>", 100000)));
    // One byte more than a configuration may hold, and exactly as much.
    const auto padded = [](size_t bytes)
    { return "<ZELTA>" + juce::String::repeatedString(" ", (int)bytes - 7); };
    ASSERT_TRUE(file("huge.zelta").replaceWithText(padded(Model::MAX_DOCUMENT_BYTES + 1)));
    ASSERT_TRUE(file("largest.zelta").replaceWithText(padded(Model::MAX_DOCUMENT_BYTES)));

    struct Case
    {
        const char* what;
        std::function<void(Cli&)> setup;
        juce::String arguments;
        Status status;
        juce::String message;
    };
    const auto refused_led = DiffTexts::name({SettingKind::LED, 2});
    const auto muted_led = DiffTexts::name({SettingKind::LED, 4});
    const Case cases[] = {
        {"no port of that name", nullptr, "--read " + path("x.zelta") + " --input Nothing",
         Status::NO_CONTROLLER, "no MIDI input named \"Nothing\""},
        {"no controller plugged in", [](Cli& t) { t.controller.reset(); }, "--read " + path("x.zelta"),
         Status::NO_CONTROLLER, "no ZELTA found"},
        {"no handshake", [](Cli& t) { t.controller->set_fault(ControllerEmulator::Fault::SILENT); },
         "--read " + path("x.zelta"), Status::NO_HANDSHAKE, "no ZELTA answered on the MIDI ports \"ZELTA\""},
        {"a setting never answers", [](Cli& t) { t.controller->mute(Kind::LED, 4); },
         "--read " + path("x.zelta"), Status::NOT_CONFIRMED,
         "1 setting could not be read from your ZELTA: " + muted_led},
        {"the controller refuses a setting", [](Cli& t) { t.controller->refuse(Kind::LED, 2); },
         "--send " + path("refused.zelta") + " --commit", Status::NOT_CONFIRMED,
         "1 setting not confirmed by your ZELTA: " + refused_led + "; nothing was stored in its memory"},
        {"a truncated file", nullptr, "--send " + path("truncated.zelta"), Status::BAD_FILE,
         "truncated.zelta\" is not a configuration: it ends before "},
        {"a file nested too deep", nullptr, "--diff " + path("deep.zelta"), Status::BAD_FILE,
         "deep.zelta\" is not a configuration: its elements are nested deeper than 16 levels"},
        {"no such file", nullptr, "--send " + path("none.zelta"), Status::BAD_FILE,
         "none.zelta\" could not be opened: it does not exist"},
        {"a file too large to be a configuration", nullptr, "--send " + path("huge.zelta"), Status::BAD_FILE,
         "huge.zelta\" is not a configuration: it is over 1 MB (a configuration is under 1 MB)"},
        {"a file as large as a configuration may be", nullptr, "--diff " + path("largest.zelta"),
         Status::BAD_FILE, "largest.zelta\" is not a configuration: it ends before "},
        {"a command line not understood", nullptr, "--read", Status::USAGE, "--read needs a file"},
        {"an option where the file belongs", nullptr, "--send --commit", Status::USAGE,
         "--send needs a file, not the option \"--commit\""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.setup)
            c.setup(*this);
        EXPECT_EQ(run(c.arguments), c.status);
        EXPECT_TRUE(juce::String(err.str()).contains("zelta-cli: ")) << err.str();
        EXPECT_TRUE(juce::String(err.str()).contains(c.message)) << err.str();
        EXPECT_FALSE(file("x.zelta").exists());
        if (controller == nullptr)
            controller = std::make_unique<VirtualController>(*ports, "ZELTA");
        controller->set_fault(ControllerEmulator::Fault::NONE);
        controller->unmute_all();
        controller->accept_all();
    }
}

// Every file problem is one line on standard error, with the reason the window's
// caption gives, and its own exit status: 5 for a file that cannot be opened or
// is not a configuration, 7 for one that cannot be saved. Nothing else is said,
// and a file that could not be saved is not left behind.
TEST_F(Cli, AFileProblemIsOneLineWithItsReasonAndStatus)
{
    ASSERT_EQ(run("--read " + path("good.zelta")), Status::OK);
    const auto good = file("good.zelta").loadFileAsString();
    const auto write = [this](const char* name, const juce::String& text)
    { ASSERT_TRUE(file(name).replaceWithText(text)); };
    {
        ASSERT_EQ(DiffTexts::name({SettingKind::ANALOG, 5}), "Knob 6");
        const auto root = juce::XmlDocument::parse(good);
        ASSERT_NE(root, nullptr);
        for (auto* e : root->getChildWithTagNameIterator("Analog"))
            if (e->getIntAttribute("id") == 5)
                e->setAttribute("channel", 17);
        write("channel.zelta", root->toString());
    }
    write("truncated.zelta", good.upToFirstOccurrenceOf("<LED id=\"23\"", false, false));
    write("text.zelta", "Knob 1 on channel 3");
    ASSERT_TRUE(file("empty.zelta").create().wasOk());
    {
        juce::FileOutputStream large(file("large.zelta"));
        large << good;
        large.setPosition(5 * 1024 * 1024 - 1);
        large.writeByte(' ');
    }
    const auto locked = folder.getChildFile("locked");
    ASSERT_TRUE(locked.createDirectory());
    write("secret.zelta", good);

    enum Fault
    {
        NONE,
        READ_ONLY_FOLDER,
        UNREADABLE_FILE,
        FULL_DISK
    };
    struct Case
    {
        const char* what;
        juce::String command;
        Fault fault;
        Status status;
        juce::String line; // after "zelta-cli: " and the file's path in quotes
    };
    const juce::String not_a_configuration = " is not a configuration: ";
    const Case cases[] = {
        {"a channel of 17", "--send channel.zelta", NONE, Status::BAD_FILE,
         not_a_configuration + "Knob 6's channel is 17 (1 to 16 allowed)"},
        {"a truncated file", "--diff truncated.zelta", NONE, Status::BAD_FILE,
         not_a_configuration + "it ends before LED 24"},
        {"a 5 MB file", "--send large.zelta", NONE, Status::BAD_FILE,
         not_a_configuration + "it is 5.0 MB (a configuration is under 1 MB)"},
        {"not XML", "--diff text.zelta", NONE, Status::BAD_FILE, not_a_configuration + "it is not XML"},
        {"an empty file", "--send empty.zelta", NONE, Status::BAD_FILE, not_a_configuration + "it is empty"},
        {"no such file", "--send none.zelta", NONE, Status::BAD_FILE,
         " could not be opened: it does not exist"},
        {"a folder", "--diff locked", NONE, Status::BAD_FILE, " could not be opened: it is a folder"},
        {"a file this user may not read", "--send secret.zelta", UNREADABLE_FILE, Status::BAD_FILE,
         " could not be opened: you do not have permission to read it"},
        {"a save into a read-only folder", "--read locked/new.zelta", READ_ONLY_FOLDER, Status::CANNOT_WRITE,
         " could not be saved: the folder cannot be written"},
        {"a save into no folder", "--read gone/new.zelta", NONE, Status::CANNOT_WRITE,
         " could not be saved: the folder does not exist"},
        {"a save over a folder", "--read locked", NONE, Status::CANNOT_WRITE,
         " could not be saved: it is a folder"},
        {"a save whose writes the system refuses", "--read refused.zelta", FULL_DISK, Status::CANNOT_WRITE,
         " could not be saved: writing to the disk failed"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.fault != NONE && !file_faults::available())
            continue;
        const auto name = c.command.fromFirstOccurrenceOf(" ", false, false);
        int status = -1;
        {
            std::unique_ptr<file_faults::UnwritableFolder> unwritable;
            std::unique_ptr<file_faults::SizeLimit> full;
            if (c.fault == READ_ONLY_FOLDER)
                unwritable = std::make_unique<file_faults::UnwritableFolder>(locked);
            if (c.fault == UNREADABLE_FILE)
            {
                ASSERT_TRUE(file_faults::set_attributes(file("secret.zelta"), 0));
                // This thread reads as an ordinary user, which the permissions stop.
                unwritable = std::make_unique<file_faults::UnwritableFolder>(locked);
            }
            if (c.fault == FULL_DISK)
                full = std::make_unique<file_faults::SizeLimit>(512);
            status =
                run(c.command.upToFirstOccurrenceOf(" ", true, false) + path(name.toRawUTF8()) + " --quiet");
        }
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(juce::String(err.str()),
                  "zelta-cli: \"" + folder.getChildFile(name).getFullPathName() + "\"" + c.line + "\n");
        EXPECT_EQ(out.str(), "");
        if (c.status == Status::CANNOT_WRITE && name != "locked")
        {
            EXPECT_FALSE(file(name.toRawUTF8()).exists());
        }
    }
    EXPECT_EQ(locked.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 0);
}

// A command line not understood gets its reason and where the help is, not the
// whole help; --help and --version print to standard output.
TEST_F(Cli, AUsageErrorSaysWhatAndWhereTheHelpIs)
{
    struct Case
    {
        const char* arguments;
        int status;
        juce::String out;
        juce::String err;
    };
    const juce::String hint = juce::String(CliOptions::HINT) + "\n";
    const Case cases[] = {
        {"", Status::USAGE, "", "zelta-cli: no command given\n" + hint},
        {"--read", Status::USAGE, "", "zelta-cli: --read needs a file\n" + hint},
        {"--reed a.zelta", Status::USAGE, "", "zelta-cli: unknown argument \"--reed\"\n" + hint},
        {"--read a.zelta --diff b.zelta", Status::USAGE, "", "zelta-cli: give one command only\n" + hint},
        {"--read a.zelta --commit", Status::USAGE, "", "zelta-cli: --commit goes with --send\n" + hint},
        {"--send --quiet", Status::USAGE, "",
         "zelta-cli: --send needs a file, not the option \"--quiet\"\n" + hint},
        {"--input", Status::USAGE, "", "zelta-cli: --input needs a port name\n" + hint},
        {"--diff -- a.zelta b.zelta", Status::USAGE, "",
         "zelta-cli: unexpected argument \"b.zelta\" after --\n" + hint},
        {"--version", Status::OK, "zelta-cli " JUCE_APPLICATION_VERSION_STRING "\n", ""},
        {"--help", Status::OK, CliOptions::usage(), ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(run(c.arguments), c.status);
        EXPECT_EQ(juce::String(out.str()), c.out);
        EXPECT_EQ(juce::String(err.str()), c.err);
    }
    EXPECT_TRUE(CliOptions::usage().contains("--version"));
}

// Standard error going to a log gets the sentences, not a line for each step of
// the progress a terminal shows rewritten in place.
TEST_F(Cli, ProgressIsRewrittenInPlaceOnlyOnATerminal)
{
    const juce::String connected = "Connected to your ZELTA on \"ZELTA\" and \"ZELTA\"\n";
    const auto target = file("a.zelta").getFullPathName();
    struct Case
    {
        bool on_terminal;
        std::function<void(Cli&)> setup;
        juce::String arguments;
        juce::String last_line;
    };
    // The rows build on each other: the first ones write the a.zelta that the --diff row compares
    // with the controller.
    const Case cases[] = {
        {true, nullptr, "--read " + path("a.zelta"), "All 83 settings read from your ZELTA into " + target},
        {false, nullptr, "--read " + path("a.zelta"), "All 83 settings read from your ZELTA into " + target},
        {false, nullptr, "--diff " + path("a.zelta"), "Your ZELTA holds what the file holds"},
        {false, [](Cli& t) { t.controller->mute(Kind::ANALOG, 3); }, "--read " + path("x.zelta"),
         "zelta-cli: 1 setting could not be read from your ZELTA: " +
             DiffTexts::name({SettingKind::ANALOG, 3})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.arguments + (c.on_terminal ? " on a terminal" : " to a log"));
        if (c.setup)
            c.setup(*this);
        run(c.arguments, c.on_terminal);
        const juce::String text = err.str();
        if (c.on_terminal)
        {
            // On a terminal each count starts with a carriage return and has no line break, so it
            // overwrites the one before. The line break comes only after the last count, 83 of 83,
            // and the closing sentence then gets a line of its own.
            EXPECT_TRUE(text.startsWith(connected + "\rReading settings... ")) << text;
            EXPECT_TRUE(text.endsWith("\rReading settings... 83 of 83\n" + c.last_line + "\n")) << text;
        }
        else
        {
            // The whole text is compared, so even one stray progress line would fail the case.
            EXPECT_EQ(text, connected + c.last_line + "\n");
        }
        controller->unmute_all();
    }
}

// A controller that goes away in the middle of a pass, or just before its end, is
// said to be gone rather than to have left its settings unanswered.
TEST_F(Cli, AControllerGoneHalfWayLosesTheConnection)
{
    ASSERT_EQ(run("--read " + path("a.zelta")), Status::OK) << err.str();
    struct Case
    {
        const char* what;
        juce::String arguments;
        int replies; // before the controller falls silent
        juce::String message;
    };
    // The handshake takes a reply of its own, so COUNT replies cover it and at most 82 of the 83
    // settings. Sending starts only after the settings have been read, so COUNT + 40 replies reach
    // into the sending, and the message has to name that phase instead.
    const Case cases[] = {
        {"half way through reading", "--read " + path("x.zelta"), 45,
         "the connection to your ZELTA was lost while reading its settings"},
        {"before the last setting read", "--read " + path("x.zelta"), SettingId::COUNT,
         "the connection to your ZELTA was lost while reading its settings"},
        {"half way through sending", "--send " + path("a.zelta"), SettingId::COUNT + 40,
         "the connection to your ZELTA was lost while sending"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        controller->fall_silent_after(c.replies);
        // The status is the same as for settings that were left unanswered, so only the message
        // tells the two apart; that is why the wording is checked both for what it says and for
        // what it must not say.
        EXPECT_EQ(run(c.arguments, false), Status::NOT_CONFIRMED);
        EXPECT_TRUE(juce::String(err.str()).endsWith("zelta-cli: " + c.message + "\n")) << err.str();
        EXPECT_FALSE(juce::String(err.str()).contains("settings could not be read")) << err.str();
        EXPECT_FALSE(file("x.zelta").exists());
        // A negative count lifts the limit, so the next case starts with a controller that
        // answers.
        controller->fall_silent_after(-1);
    }
}

// Controls are listed in the order the picture is read in (analog control 0 is
// Slider 1, 2 is Knob 2 and 3 is Knob 1), not in the order they went missing.
TEST_F(Cli, ControlsAreListedInThePicturesOrder)
{
    ASSERT_EQ(run("--read " + path("a.zelta")), Status::OK) << err.str();
    struct Case
    {
        const char* what;
        // Called once for each chosen control, so that both cases put their fault on the same five
        // settings.
        std::function<void(ControllerEmulator&, Kind, int)> fault;
        juce::String arguments;
        juce::String message;
    };
    const Case cases[] = {
        {"settings that never answer", [](ControllerEmulator& e, Kind k, int i) { e.mute(k, i); },
         "--read " + path("x.zelta"),
         "5 settings could not be read from your ZELTA: Knob 1, Knob 2, Slider 1, Button 2, LED 1"},
        {"settings the controller refuses", [](ControllerEmulator& e, Kind k, int i) { e.refuse(k, i); },
         "--send " + path("b.zelta"),
         "5 settings not confirmed by your ZELTA: Knob 1, Knob 2, Slider 1, Button 2, LED 1"},
    };
    // A file unlike the controller in every setting, so that a refused one shows.
    Model changed(nullptr);
    ASSERT_TRUE(changed.read(file("a.zelta").loadFileAsString()));
    for (int slot = 0; slot < SettingId::COUNT; ++slot)
    {
        const auto id = SettingId::from_slot(slot);
        // Adding 1 modulo 128 changes every number and keeps it within 0 to 127, so 127 becomes 0.
        if (id.kind == SettingKind::ANALOG)
            changed.analog(id.index)->set_number((changed.analog(id.index)->number() + 1) % 128);
        else if (id.kind == SettingKind::DIGITAL)
            changed.digital(id.index)->set_number((changed.digital(id.index)->number() + 1) % 128);
        else
            changed.led(id.index)->set_number((changed.led(id.index)->number() + 1) % 128);
    }
    ASSERT_TRUE(file("b.zelta").replaceWithText(changed.write()));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The faults go in with the LED first and analog 3 last, but the message has to begin with
        // Knob 1, which is analog 3. Analog 2 and 0 follow as Knob 2 and Slider 1, then digital 1
        // as Button 2 and LED 0 as LED 1, since the printed numbers start at 1.
        for (const auto& [kind, index] :
             {std::pair{Kind::LED, 0}, std::pair{Kind::DIGITAL, 1}, std::pair{Kind::ANALOG, 0},
              std::pair{Kind::ANALOG, 2}, std::pair{Kind::ANALOG, 3}})
            c.fault(*controller, kind, index);
        EXPECT_EQ(run(c.arguments), Status::NOT_CONFIRMED);
        EXPECT_TRUE(juce::String(err.str()).endsWith("zelta-cli: " + c.message + "\n")) << err.str();
        controller->unmute_all();
        controller->accept_all();
    }
}

// --send --commit stores the file in the controller's memory and proves it: the
// controller reloads its memory and every setting read back must be the file's.
TEST_F(Cli, ACommitIsCheckedByReadingTheMemoryBack)
{
    // A file unlike both what the controller holds and what its memory holds.
    ASSERT_EQ(run("--read " + path("held.zelta")), Status::OK) << err.str();
    Model wanted(nullptr);
    ASSERT_TRUE(wanted.read(file("held.zelta").loadFileAsString()));
    // The remainder keeps the numbers within 0 to 127 however many controls there are.
    for (int i = 0; i < Model::ANALOG_COUNT; ++i)
        wanted.analog(i)->set_number((i * 5 + 1) % 128);
    for (int i = 0; i < Model::DIGITAL_COUNT; ++i)
        wanted.led(i)->set_number((i * 3 + 7) % 128);
    ASSERT_TRUE(file("wanted.zelta").replaceWithText(wanted.write()));
    // Both banks are taken before any commit: the memory as it starts, which a commit that never
    // takes hold must leave alone, and the memory as it has to be after a good one.
    const auto memory_before = bank(*controller, &ControllerEmulator::stored);
    const auto memory_wanted = held_for(wanted);
    // Settings whose stored value already equals the wanted one cannot show up as missing, so the
    // message of the failing case is expected to name this count and not all 83.
    int differing = 0;
    for (size_t i = 0; i < memory_wanted.size(); ++i)
        differing += memory_wanted[i] == memory_before[i] ? 0 : 1;
    ASSERT_GT(differing, 0);

    struct Case
    {
        const char* what;
        double gap;          // the controller loses messages closer than this (ms)
        int ignored_commits; // -1: every one
        Status status;
        int commits; // commits it received
        juce::String message;
    };
    // The commits column follows from the fault: a lost commit costs a second try, and a memory
    // that never stores uses up all three tries before the command gives up. Losing crowded
    // messages costs no extra commit, because the sender has to keep them far enough apart.
    const Case cases[] = {
        {"a good controller", 0.0, 0, Status::OK, 1, "stored in your ZELTA's memory and checked"},
        {"one that loses messages sent too close together", 25.0, 0, Status::OK, 1,
         "stored in your ZELTA's memory and checked"},
        {"one that loses the first commit", 0.0, 1, Status::OK, 2,
         "stored in your ZELTA's memory and checked"},
        {"one that never stores", 0.0, -1, Status::NOT_CONFIRMED, 3,
         juce::String(differing) + " settings not stored in your ZELTA's memory after 3 tries: "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The old controller is removed first. A plain assignment would build the new one while
        // the old one was still listed under the same name.
        controller.reset();
        controller = std::make_unique<VirtualController>(*ports, "ZELTA");
        // Each new controller has to start from the same memory, or the comparison after the run
        // would prove nothing.
        ASSERT_EQ(bank(*controller, &ControllerEmulator::stored), memory_before);
        controller->set_sysex_gap(c.gap);
        controller->ignore_commits(c.ignored_commits);

        EXPECT_EQ(run("--send " + path("wanted.zelta") + " --commit"), c.status) << err.str();
        EXPECT_TRUE(juce::String(err.str()).contains(c.message)) << err.str();
        // After a success the whole memory is the file's, buttons and LEDs included; after a
        // failure it is exactly what it was.
        EXPECT_EQ(bank(*controller, &ControllerEmulator::stored),
                  c.status == Status::OK ? memory_wanted : memory_before);

        // Each commit is followed by a reload, and that by the reading of every
        // setting; both leave the controller the pause it needs after the message
        // before.
        const auto commits = places(*controller, SysEx::COMMIT);
        const auto reloads = places(*controller, SysEx::RELOAD);
        const auto queries = places(*controller, SysEx::ANALOG_QUERY);
        EXPECT_EQ((int)commits.size(), c.commits);
        EXPECT_EQ(reloads.size(), commits.size());
        // The times run parallel to the received messages, so one index finds a message and its
        // arrival.
        const auto& times = controller->received_times();
        // Both sizes bound the loop, because the check above reports a mismatch without stopping
        // the test.
        for (size_t i = 0; i < commits.size() && i < reloads.size(); ++i)
        {
            // Nothing comes between but the keep-alive's pings.
            EXPECT_GT(reloads[i], commits[i]);
            for (auto at = commits[i] + 1; at < reloads[i] && at < controller->received().size(); ++at)
                EXPECT_EQ(controller->received()[at].getSysExData()[4], SysEx::PING) << at;
            for (const auto at : {commits[i], reloads[i]})
            {
                // The message before exists, since the handshake and the settings precede the
                // first commit. In the case with a gap of 25, both the commit and the reload have
                // to come at least 25 ms after the message before them.
                EXPECT_GE(times[at] - times[at - 1], c.gap) << at;
            }
        }
        // The last query has to follow the last reload; otherwise the values compared would not be
        // those of the reloaded memory.
        EXPECT_TRUE(!reloads.empty() && queries.back() > reloads.back());
    }
}

// A commit the memory does not prove leaves the editor's values in place, those
// the memory does not hold marked as not on the controller.
TEST_F(Cli, AnUnprovenCommitKeepsTheValuesSentMarkedUnsent)
{
    // The memory holds what the controller holds, and takes no more.
    controller->receive(SysEx::command(SysEx::COMMIT));
    // From here on commits are received but not stored. The one just sent has made the memory
    // equal to the current settings, so a difference found later can only come from the changes
    // made below.
    controller->ignore_commits(-1);
    CliSession session(ports, nullptr);
    // Index 1 is the controller in both port lists, after Midi Through.
    ASSERT_TRUE(session.open(1, 1));
    ASSERT_TRUE(session.await_handshake(CliRunner::HANDSHAKE_MS));
    ASSERT_TRUE(session.finish().has_value());

    Model wanted(nullptr);
    ASSERT_TRUE(wanted.read(session.configuration().write()));
    // One setting of each kind. The order counts, because not_stored is compared with this as a
    // whole list.
    const std::vector<SettingId> changed{
        {SettingKind::ANALOG, 3}, {SettingKind::DIGITAL, 0}, {SettingKind::LED, 9}};
    wanted.analog(3)->set_number((wanted.analog(3)->number() + 1) % 128);
    wanted.digital(0)->set_on_value((wanted.digital(0)->on_value() + 1) % 128);
    // The model counts channels from 1 to 16, so the remainder is taken before adding: 5 becomes 6
    // and 16 becomes 1.
    wanted.led(9)->set_midi_channel(wanted.led(9)->midi_channel() % 16 + 1);
    ASSERT_TRUE(session.replace_model(wanted.write()));
    const auto sent = session.send_all();
    // The controller takes all the changes as its current settings; it is only the storing that
    // fails afterwards.
    ASSERT_TRUE(sent.has_value() && sent->failed.empty());

    const auto stored = session.commit();
    EXPECT_EQ(stored.outcome, CommitResult::Outcome::NOT_STORED);
    EXPECT_EQ(stored.tries, MemoryCommit::TRIES);
    EXPECT_EQ(stored.not_stored, changed);
    // Every setting was read back, so the three are reported for their values and not for want of
    // an answer.
    EXPECT_TRUE(stored.unread.empty());
    // The old values read back from the memory must not replace the ones that were sent.
    EXPECT_EQ(session.configuration().write(), wanted.write());
    for (int slot = 0; slot < SettingId::COUNT; ++slot)
    {
        const auto id = SettingId::from_slot(slot);
        // Only the three changed settings may lose their CONFIRMED state; the rest still match the
        // memory.
        const bool differs = std::find(changed.begin(), changed.end(), id) != changed.end();
        EXPECT_EQ(session.synchroniser().state(id), differs ? SettingSync::UNSENT : SettingSync::CONFIRMED)
            << slot;
    }
    // One commit sent by the test itself at the start, then the three tries of the session.
    EXPECT_EQ(places(*controller, SysEx::COMMIT).size(), 1u + 3u);
}

// A computer whose MIDI system is not running: zelta-cli says so in its own words.
namespace
{
class NoMIDISystem : public VirtualMIDIPorts
{
public:
    juce::String unavailable() const override
    {
        return "this computer has no MIDI system running (the ALSA sequencer is not loaded)";
    }
};
} // namespace

TEST(CliWithoutMIDI, SaysWhatIsMissingInItsOwnWords)
{
    ScratchFolder scratch("zelta-cli-no-midi");
    const auto ports = std::make_shared<NoMIDISystem>();
    const auto run = [&](const juce::StringArray& arguments, std::ostringstream& err)
    {
        std::ostringstream out;
        CliRunner runner(ports, std::make_unique<PortMemory>(), out, err, false);
        return runner.run(CliOptions::parse(arguments));
    };
    std::ostringstream listed;
    EXPECT_EQ(run({"--list-ports"}, listed), Status::OK);
    EXPECT_EQ(listed.str(), "This computer has no MIDI system running (the ALSA sequencer is not loaded).\n");
    std::ostringstream read;
    EXPECT_EQ(run({"--read", scratch.file("x.zelta").getFullPathName()}, read), Status::NO_CONTROLLER);
    EXPECT_EQ(read.str(), "zelta-cli: no ZELTA found: this computer has no MIDI system running (the ALSA "
                          "sequencer is not loaded)\n");
}

#if JUCE_LINUX
#include <unistd.h>

// The system's MIDI library writes nothing of its own to standard error, whether
// the sequencer is there or not.
TEST(CliWithoutMIDI, TheSystemsMIDILibraryWritesNothingOfItsOwn)
{
    ScratchFolder scratch("zelta-cli-stderr");
    const auto log = scratch.file("stderr.txt");
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    auto* captured = std::fopen(log.getFullPathName().toRawUTF8(), "w");
    ASSERT_NE(captured, nullptr);
    dup2(fileno(captured), STDERR_FILENO);
    {
        SystemMIDIPorts ports;
        ports.inputs();
        ports.outputs();
        ports.unavailable();
    }
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::fclose(captured);
    EXPECT_FALSE(log.loadFileAsString().contains("ALSA lib")) << log.loadFileAsString();
}
#endif
