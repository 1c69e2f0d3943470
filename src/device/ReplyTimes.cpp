#include "device/ReplyTimes.h"

#include <algorithm>

void ReplyTimes::add(double least, double most)
{
    least = std::max(0.0, least);
    most = std::max(least, most);
    waits[(size_t)(count % KEPT)] = most + 2.0 * least;
    ++count;
}

double ReplyTimes::timeout() const
{
    if (count == 0)
        return FIRST_TIMEOUT_MS;
    const auto end = waits.begin() + std::min(count, KEPT);
    return std::clamp(*std::max_element(waits.begin(), end), MIN_TIMEOUT_MS, MAX_TIMEOUT_MS);
}
