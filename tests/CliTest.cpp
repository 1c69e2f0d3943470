#include "UiTestSupport.h"
#include "VirtualController.h"

#include "app/DiffTexts.h"
#include "cli/CliRunner.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using Kind = ControllerEmulator::Kind;
using Status = CliRunner::Status;

namespace
{
juce::StringArray words(const juce::String& line)
{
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
        if (options.error.isEmpty())
        {
            EXPECT_EQ(options.file, c.file);
            EXPECT_EQ(options.input, c.input);
        }
    }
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
        folder.createDirectory();
    }

    ~Cli() override { folder.deleteRecursively(); }

    // on_terminal: standard error is a terminal rather than a log.
    int run(const juce::String& arguments, bool on_terminal = true)
    {
        out.str({});
        err.str({});
        CliRunner runner(ports, std::make_unique<PortMemory>(), out, err, on_terminal);
        return runner.run(CliOptions::parse(words(arguments)));
    }

    juce::String path(const char* name) const
    {
        return "\"" + folder.getChildFile(name).getFullPathName() + "\"";
    }
    juce::File file(const char* name) const { return folder.getChildFile(name); }

    juce::StringArray out_lines() const
    {
        return juce::StringArray::fromLines(juce::String(out.str()).trimEnd());
    }

    std::shared_ptr<VirtualMIDIPorts> ports = std::make_shared<VirtualMIDIPorts>();
    std::unique_ptr<VirtualController> controller;
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("zelta-cli-test", "");
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(Cli, ReadSendAndDiffRoundTripTheControllersSettings)
{
    ASSERT_EQ(run("--read " + path("a.zelta")), Status::OK) << err.str();
    EXPECT_TRUE(juce::String(err.str()).startsWith("Connected to your ZELTA on \"ZELTA\" and \"ZELTA\"\n\r"))
        << err.str();
    EXPECT_TRUE(juce::String(err.str()).contains("Reading settings... 83 of 83")) << err.str();
    const auto original = controller->current(Kind::ANALOG, 4);

    // The controller changes one setting: --diff names exactly that one.
    auto changed = original;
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
    const auto& log = controller->received();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(
        std::vector<int>(log.back().getRawData(), log.back().getRawData() + log.back().getRawDataSize()),
        (std::vector<int>{0xF0, 0x00, 0x21, 0x13, 0x01, 0x02, 0xF7}));
    EXPECT_EQ(run("--diff " + path("a.zelta")), Status::OK) << err.str();
    EXPECT_EQ(out.str(), "");
    ASSERT_EQ(run("--read " + path("b.zelta")), Status::OK);
    EXPECT_EQ(file("b.zelta").loadFileAsString(), file("a.zelta").loadFileAsString());

    EXPECT_EQ(run("--list-ports"), Status::OK);
    EXPECT_EQ(out_lines(),
              juce::StringArray({"input   Midi Through", "input   ZELTA  (named like a ZELTA)",
                                 "output  Midi Through", "output  ZELTA  (named like a ZELTA)"}));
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
         "truncated.zelta\" is not a valid configuration"},
        {"a file nested too deep", nullptr, "--diff " + path("deep.zelta"), Status::BAD_FILE,
         "deep.zelta\" is not a valid configuration"},
        {"no such file", nullptr, "--send " + path("none.zelta"), Status::BAD_FILE,
         "none.zelta\" could not be read"},
        {"a file too large to be a configuration", nullptr, "--send " + path("huge.zelta"), Status::BAD_FILE,
         "huge.zelta\" is too large to be a configuration (over 1.0 MB)"},
        {"a file as large as a configuration may be", nullptr, "--diff " + path("largest.zelta"),
         Status::BAD_FILE, "largest.zelta\" is not a valid configuration"},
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
            EXPECT_TRUE(text.startsWith(connected + "\rReading settings... ")) << text;
            EXPECT_TRUE(text.endsWith("\rReading settings... 83 of 83\n" + c.last_line + "\n")) << text;
        }
        else
        {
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
        EXPECT_EQ(run(c.arguments, false), Status::NOT_CONFIRMED);
        EXPECT_TRUE(juce::String(err.str()).endsWith("zelta-cli: " + c.message + "\n")) << err.str();
        EXPECT_FALSE(juce::String(err.str()).contains("settings could not be read")) << err.str();
        EXPECT_FALSE(file("x.zelta").exists());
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
