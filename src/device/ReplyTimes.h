#pragma once

#include <array>

// How long the controller takes to answer, learnt from the replies seen since the
// link came up, and how long to wait for the next one: three times the slowest of
// the recent answers, never less than MIN_TIMEOUT_MS and never more than
// MAX_TIMEOUT_MS. Before any answer it waits FIRST_TIMEOUT_MS.
//
// A setting is asked for again when its reply does not come in time, and nothing
// in a reply tells which asking it answers. A reply that comes after the second
// asking took at least the time since the last asking and at most the time since
// the first: it is waited for the longest it may have taken plus twice the
// shortest. That is three times its round trip when it answered the last asking,
// and never shorter than its round trip when it answered an earlier one, so a
// controller slower than the wait is waited for long enough from then on. (Three
// times the longest would be safe too, but the time since the first asking holds
// the wait that ran out before the second: each reply a fast controller loses would
// triple the wait for the next.)
class ReplyTimes
{
public:
    static constexpr double MIN_TIMEOUT_MS = 100.0;
    // A second's round trip is waited for twice over.
    static constexpr double MAX_TIMEOUT_MS = 2000.0;
    static constexpr double FIRST_TIMEOUT_MS = 1000.0;

    // One answer that took this many milliseconds.
    void add(double milliseconds) { add(milliseconds, milliseconds); }
    // One answer that took at least least and at most most milliseconds.
    void add(double least, double most);
    void clear() { count = 0; }

    double timeout() const;

private:
    static constexpr int KEPT = 16;
    // The wait each recent answer calls for.
    std::array<double, KEPT> waits{};
    int count = 0;
};
