/*
 * Turns command-line arguments into an EmulatorOptions value and sets up an emulator from it.
 * parse reads options with their values, checks these through read_number and read_control, and
 * stops at the first problem, leaving its text in error. It still returns the fields filled so
 * far, so a caller must look at help and error before it calls apply.
 */
#include "EmulatorOptions.h"

#include <cmath>

namespace
{
// A number that is the whole argument, at least minimum and at most maximum.
bool read_number(const juce::String& text, double minimum, double maximum, double& value)
{
    const auto trimmed = text.trim();
    // Signs and exponents are refused: neither "-1" nor "1e3" passes. A number that fails only the
    // range check below is still written to value, so callers must go by the result.
    if (trimmed.isEmpty() || !trimmed.containsOnly("0123456789."))
        return false;
    value = trimmed.getDoubleValue();
    return value >= minimum && value <= maximum;
}

bool read_control(const juce::String& text, ControllerEmulator::Kind& kind, int& index)
{
    const auto word = text.upToFirstOccurrenceOf(":", false, false).toLowerCase();
    if (word == "analog")
        kind = ControllerEmulator::ANALOG;
    else if (word == "button")
        kind = ControllerEmulator::DIGITAL;
    else if (word == "led")
        kind = ControllerEmulator::LED;
    else
        return false;
    // The kind has to be known by now, since it sets the upper limit: "led:23" is accepted and
    // "led:24" is not. The comparison with floor refuses fractions such as "analog:1.5".
    double value = 0.0;
    if (!text.contains(":") ||
        !read_number(text.fromFirstOccurrenceOf(":", false, false), 0, ControllerEmulator::count(kind) - 1,
                     value) ||
        value != std::floor(value))
        return false;
    index = static_cast<int>(value);
    return true;
}
} // namespace

EmulatorOptions EmulatorOptions::parse(const juce::StringArray& arguments)
{
    EmulatorOptions options;
    for (int i = 0; i < arguments.size() && options.error.isEmpty(); ++i)
    {
        const auto& name = arguments[i];
        if (name == "--help" || name == "-h")
        {
            // Parsing goes on after this, so help and error can both be set.
            options.help = true;
            continue;
        }
        if (!name.startsWith("--"))
        {
            options.error = "unknown argument \"" + name + "\"";
            break;
        }
        if (i + 1 >= arguments.size())
        {
            options.error = name + " needs a value";
            break;
        }
        // Takes the next argument whatever it looks like: in "--seed --help" the second word is
        // the value, and is refused as no number.
        const auto& text = arguments[++i];
        double value = 0.0;
        bool understood = true;
        if (name == "--drop-reply")
        {
            understood = read_number(text, 1, 1.0e9, value) && value == std::floor(value);
            options.drop_reply = static_cast<int>(value);
        }
        else if (name == "--drop-share")
        {
            understood = read_number(text, 0, 100, value);
            // The emulator expects a probability, so 25 percent becomes 0.25.
            options.drop_share = value / 100.0;
        }
        else if (name == "--seed")
        {
            understood = read_number(text, 0, 1.0e15, value) && value == std::floor(value);
            options.seed = static_cast<juce::int64>(value);
        }
        else if (name == "--reply-delay")
        {
            understood = read_number(text, 0, 60000, value);
            options.reply_delay = value;
        }
        else if (name == "--sysex-gap")
        {
            understood = read_number(text, 0, 60000, value);
            options.sysex_gap = value;
        }
        else if (name == "--ignore-commits")
        {
            // "all" is tested first because read_number accepts no minus sign, so -1 can be
            // reached only through this word.
            understood = text == "all" || (read_number(text, 0, 1.0e9, value) && value == std::floor(value));
            options.ignored_commits = text == "all" ? -1 : static_cast<int>(value);
        }
        else if (name == "--refuse")
        {
            ControllerEmulator::Kind kind{};
            int index = 0;
            understood = read_control(text, kind, index);
            options.refused.emplace_back(kind, index);
        }
        else
        {
            options.error = "unknown option " + name;
            break;
        }
        // Each branch reports through understood, so the message is built once here, and the loop
        // condition then ends the parsing.
        if (!understood)
            options.error = "\"" + text + "\" is not a value for " + name;
    }
    return options;
}

juce::String EmulatorOptions::usage()
{
    return "Usage: zelta-emulator [options]\n"
           "Plays the ZELTA on MIDI ports named \"ZELTA Emulator\" until Ctrl-C.\n"
           "  --drop-reply N          lose the Nth settings reply (1: the first)\n"
           "  --drop-share PERCENT    lose this share of the settings replies at random\n"
           "  --seed N                seed of that draw (default 1)\n"
           "  --reply-delay MS        answer each message this many milliseconds late\n"
           "  --refuse KIND:INDEX     keep the old settings of one control: KIND is analog,\n"
           "                          button or led, INDEX counts from 0; may be repeated\n"
           "  --sysex-gap MS          lose system-exclusive messages that arrive less than\n"
           "                          MS after the last one taken\n"
           "  --ignore-commits N|all  ignore the first N commits, or every one, keeping the\n"
           "                          memory as it was\n"
           "  --help                  show this text\n";
}

void EmulatorOptions::apply(ControllerEmulator& emulator) const
{
    emulator.drop_reply(drop_reply);
    // Reseeds the generator even when the share is 0, so applying the same options again restarts
    // the same draw.
    emulator.drop_share(drop_share, seed);
    emulator.set_reply_delay(reply_delay);
    // Earlier refusals are cleared first, so that exactly the controls listed here are refused
    // afterwards. Faults, muted controls and reply spacing stay as they were.
    emulator.accept_all();
    for (const auto& [kind, index] : refused)
        emulator.refuse(kind, index);
    emulator.set_sysex_gap(sysex_gap);
    emulator.ignore_commits(ignored_commits);
}
