#pragma once

#include <cstdint>
#include <random>

namespace vistrel {

// A generator of the random numbers the styles and the show draw. Its sequence follows
// from the seed alone, so a seeded run draws the same frames every time.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) : generator_(seed) {}
    static Random fromClock();

    // Uniform in 0..n-1; 0 for n <= 1.
    int below(int n);

private:
    std::mt19937 generator_;
};

} // namespace vistrel
