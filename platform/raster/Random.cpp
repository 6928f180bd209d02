/*
 * Seeds a generator from the steady clock and draws evenly from 0 to n - 1, giving 0 when n is 1
 * or less.
 */
#include "platform/raster/Random.h"

#include <chrono>

namespace vistrel {

Random Random::fromClock()
{
    return Random(std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
}

int Random::below(int n)
{
    if (n <= 1)
        return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(generator_);
}

} // namespace vistrel
