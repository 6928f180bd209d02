#include "platform/raster/Random.h"

#include <chrono>
#include <random>

namespace vistrel {

namespace {
std::mt19937& generator()
{
    static std::mt19937 g(1);
    return g;
}
} // namespace

int R(int n)
{
    if (n <= 1)
        return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(generator());
}

void seedRandom(std::uint32_t seed) { generator().seed(seed); }

void seedRandomFromClock()
{
    seedRandom(std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
}

} // namespace vistrel
