#pragma once

#include <cstdint>

namespace vistrel {

// The process-wide generator: R(n) is uniform in 0..n-1, and R(0) = R(1) = 0.
// Main thread only. Seeded once by the show window (from the clock) or by a tool.
int R(int n);
void seedRandom(std::uint32_t seed);
void seedRandomFromClock();

} // namespace vistrel
