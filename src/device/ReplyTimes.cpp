/*
 * Keeps recent round trips in a ring that overwrites the oldest, beside one separate wait for
 * uncertain replies; timeout clamps the longer of the two waits.
 */
#include "device/ReplyTimes.h"

#include <algorithm>

void ReplyTimes::add(double milliseconds)
{
    recent[(size_t)(count % KEPT)] = std::max(0.0, milliseconds);
    ++count;
    unsure_wait = 0.0;
}

void ReplyTimes::add(double least, double most)
{
    least = std::max(0.0, least);
    if (most <= least)
    {
        add(least);
        return;
    }
    // The answer took at least least, a round trip like any other.
    recent[(size_t)(count % KEPT)] = least;
    ++count;
    // With least 50 and most 300 this asks for 300 + 100 = 400, where the ring alone gives 150.
    unsure_wait = std::max(unsure_wait, most + 2.0 * least);
}

void ReplyTimes::add_queued(double milliseconds)
{
    unsure_wait = std::max(unsure_wait, milliseconds);
}

double ReplyTimes::timeout() const
{
    if (count == 0)
        return FIRST_TIMEOUT_MS;
    const auto end = recent.begin() + std::min(count, KEPT);
    const double slowest = *std::max_element(recent.begin(), end);
    return std::clamp(std::max(3.0 * slowest, unsure_wait), MIN_TIMEOUT_MS, MAX_TIMEOUT_MS);
}
