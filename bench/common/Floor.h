#pragma once

#include <benchmark/benchmark.h>

namespace vistrel {

// The floor F every speed budget is written against: the seconds one full-frame copy
// of a width x height 24-bit frame (rows padded to 4 bytes) takes when neither the
// source nor the destination is in the cache. It rotates through enough source and
// destination frames to exceed the last-level cache and takes the median of many
// single copies. Measured once per process per size; the first call for a size pays
// for the measurement (under a second).
double floorSeconds(int width, int height);

// Adds the counter "xF" to a benchmark: its seconds per iteration divided by F of the
// given size, so 0.5 reads "half a frame copy". Use ->UseRealTime() on the benchmark,
// and call this after the timing loop.
void reportRatio(benchmark::State& state, int width, int height);

} // namespace vistrel
