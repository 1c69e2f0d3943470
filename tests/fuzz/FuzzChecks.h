#pragma once

// What the fuzz targets check with: a failed check ends the run, which libFuzzer
// reports as a crash with the input that caused it.

#include <cstdlib>

namespace fuzz_checks
{
inline void check(bool condition)
{
    if (!condition)
        std::abort();
}

// A MIDI channel as the editor counts it, from 1.
inline bool is_channel(int value)
{
    return value >= 1 && value <= 16;
}

// A seven-bit data value.
inline bool is_value(int value)
{
    return value >= 0 && value <= 127;
}
} // namespace fuzz_checks
