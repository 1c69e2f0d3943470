#include "device/ReplyTimes.h"

#include <algorithm>

void ReplyTimes::add(double milliseconds)
{
    recent[(size_t)(count % KEPT)] = std::max(0.0, milliseconds);
    ++count;
}

double ReplyTimes::timeout() const
{
    if (count == 0)
        return FIRST_TIMEOUT_MS;
    const auto end = recent.begin() + std::min(count, KEPT);
    const double slowest = *std::max_element(recent.begin(), end);
    return std::clamp(3.0 * slowest, MIN_TIMEOUT_MS, MAX_TIMEOUT_MS);
}
