#pragma once

#include <array>

// How long the controller takes to answer, learnt from the replies seen since the
// link came up, and how long to wait for the next one: three times the slowest of
// the recent answers, never less than MIN_TIMEOUT_MS and never more than
// MAX_TIMEOUT_MS. Before any answer it waits FIRST_TIMEOUT_MS.
//
// Some replies' round trips are known only within bounds. A setting is asked for
// again when its reply does not come in time, and nothing in a reply tells which
// asking it answers: a reply that comes after the second asking took at least the
// time since the last asking (least) and at most the time since the first (most).
// Such a reply is waited for the longest it may have taken plus twice the
// shortest: three times its round trip when it answered the last asking, and
// never shorter than its round trip when it answered an earlier one. That wait
// holds until a reply whose round trip is known shows the controller's pace
// again: a controller as slow as the late reply was answers a single query as
// late, which keeps the wait long; a controller that only lost a message answers
// at its usual pace. (Keeping the longest possible round trips as long as the
// others would make a controller that keeps losing messages wait longer with each
// one lost, as each holds the wait that ran out before the second asking.)
//
// An answer to one of many queries sent at once waited behind the answers before
// it: a single query takes no longer than it took, perhaps far less. It too is
// waited for, no shorter than it took, until an answer whose round trip is known.
class ReplyTimes
{
public:
    static constexpr double MIN_TIMEOUT_MS = 100.0;
    // A second's round trip is waited for twice over.
    static constexpr double MAX_TIMEOUT_MS = 2000.0;
    static constexpr double FIRST_TIMEOUT_MS = 1000.0;

    // One answer that took this many milliseconds.
    void add(double milliseconds);
    // One answer that took at least least and at most most milliseconds.
    void add(double least, double most);
    // One answer that took this many milliseconds, queued behind others.
    void add_queued(double milliseconds);
    void clear()
    {
        count = 0;
        unsure_wait = 0.0;
    }

    double timeout() const;

private:
    static constexpr int KEPT = 16;
    std::array<double, KEPT> recent{};
    int count = 0;
    // The wait the answers whose round trips are not known call for, since the
    // last answer whose round trip is known.
    double unsure_wait = 0.0;
};
