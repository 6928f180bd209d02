// Photos at the size they are shown. Budgets: resampling 2250 x 1500 to 1620 x 1080 at
// most 15 ms on one core (counter "x15ms" at most 1).

#include "bench/common/PatternedFrame.h"
#include "platform/raster/Resampler.h"

#include <benchmark/benchmark.h>

namespace vistrel {
namespace {

constexpr double kResampleBudgetSeconds = 0.015;

void BM_Resample(benchmark::State& state)
{
    const int sw = int(state.range(0)), sh = int(state.range(1));
    const int w = int(state.range(2)), h = int(state.range(3));
    const Bitmap24 source = patternedFrame(sw, sh);
    const Resampler resampler(sw, sh, w, h);
    Bitmap24 target(w, h);
    for (auto _ : state) {
        resampler.resample(source, target);
        benchmark::DoNotOptimize(target.bits());
    }
    state.counters["x15ms"] = benchmark::Counter(
        kResampleBudgetSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_Resample)
    ->Args({2250, 1500, 1620, 1080})
    ->Args({1620, 1080, 2250, 1500})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vistrel

BENCHMARK_MAIN();
