#pragma once

#include "ControllerEmulator.h"

#include <utility>
#include <vector>

// The standalone emulator's command line: the faults it is to show, read from
// the program's arguments and then set on an emulator.
//
//     --drop-reply N          lose the Nth settings reply (1: the first)
//     --drop-share PERCENT    lose this share of the settings replies at random
//     --seed N                seed of that draw (default 1), to repeat a run
//     --reply-delay MS        answer each message this many milliseconds late
//     --refuse KIND:INDEX     keep the old settings of one control (KIND: analog,
//                             button or led; INDEX from 0, as the messages count);
//                             may be given more than once
//     --sysex-gap MS          lose system-exclusive messages arriving less than
//                             this many milliseconds after the last one taken
//     --ignore-commits N|all  ignore the first N commits, or every one, keeping
//                             the memory as it was
struct EmulatorOptions
{
    int drop_reply = 0;
    double drop_share = 0.0;
    juce::int64 seed = 1;
    double reply_delay = 0.0;
    std::vector<std::pair<ControllerEmulator::Kind, int>> refused;
    double sysex_gap = 0.0;
    int ignored_commits = 0; // -1: every one
    bool help = false;
    // Empty when every argument was understood, else what was wrong.
    juce::String error;

    static EmulatorOptions parse(const juce::StringArray& arguments);
    // The text --help prints.
    static juce::String usage();
    void apply(ControllerEmulator& emulator) const;
};
