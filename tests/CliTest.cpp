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

    int run(const juce::String& arguments)
    {
        out.str({});
        err.str({});
        CliRunner runner(ports, std::make_unique<PortMemory>(), out, err);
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

// A controller that answers every message late, in a fast stream, and loses a
// reply on the way, is read whole: no setting that was only slow is given up.
TEST_F(Cli, ASlowControllerIsReadWhole)
{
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
        {"a command line not understood", nullptr, "--read", Status::USAGE, "--read needs a file"},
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
