#pragma once

#include <array>

// How long the controller takes to answer, learnt from the replies seen since the
// link came up, and how long to wait for the next one: three times the slowest of
// the recent answers, never less than MIN_TIMEOUT_MS and never more than
// MAX_TIMEOUT_MS. Before any answer it waits FIRST_TIMEOUT_MS.
class ReplyTimes
{
public:
    static constexpr double MIN_TIMEOUT_MS = 100.0;
    static constexpr double MAX_TIMEOUT_MS = 2000.0;
    static constexpr double FIRST_TIMEOUT_MS = 1000.0;

    // One answer that took this many milliseconds.
    void add(double milliseconds);
    void clear() { count = 0; }

    double timeout() const;

private:
    static constexpr int KEPT = 16;
    std::array<double, KEPT> recent{};
    int count = 0;
};
