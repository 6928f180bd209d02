// Speed of the raster layer as ratios to F (bench/common/Floor.h), at 1920 x 1080 and
// 3840 x 2160. Budgets: a copy through a region of a few hundred bands at most 1.3 x
// the plain copy; a scaled full-frame copy at most 3 F of the destination size;
// building a 300-band region at most 0.2 F.

#include "bench/common/Floor.h"
#include "bench/platform/raster/RasterFixtures.h"
#include "platform/raster/Copy.h"
#include "platform/raster/Region.h"

#include <benchmark/benchmark.h>

namespace vistrel {
namespace {

constexpr int kBands = 300;

int frameWidth(const benchmark::State& state) { return int(state.range(0)); }
int frameHeight(const benchmark::State& state) { return int(state.range(1)); }

void BM_PlainCopy(benchmark::State& state)
{
    const int w = frameWidth(state), h = frameHeight(state);
    const Bitmap24 source = patternedFrame(w, h);
    Bitmap24 target(w, h);
    for (auto _ : state) {
        StretchBlt(target, target.rect(), source, source.rect());
        benchmark::DoNotOptimize(target.bits());
    }
    reportRatio(state, w, h);
}

void BM_CopyThroughStripRegion(benchmark::State& state)
{
    const int w = frameWidth(state), h = frameHeight(state);
    const Bitmap24 source = patternedFrame(w, h);
    Bitmap24 target(w, h);
    const std::vector<Rect> rects = stripRects(w, h, kBands);
    const Region region = Region::fromRects(rects);
    for (auto _ : state) {
        CopyThroughRegion(target, source, region);
        benchmark::DoNotOptimize(target.bits());
    }
    reportRatio(state, w, h);
}

void BM_BuildStripRegion(benchmark::State& state)
{
    const int w = frameWidth(state), h = frameHeight(state);
    const std::vector<Rect> rects = stripRects(w, h, kBands);
    for (auto _ : state) {
        Region region = Region::fromRects(rects);
        benchmark::DoNotOptimize(region);
    }
    reportRatio(state, w, h);
}

// Narrow spans: 5-pixel columns of a lattice, most rows a span per column.
void BM_CopyThroughLattice(benchmark::State& state)
{
    const int w = frameWidth(state), h = frameHeight(state);
    const Bitmap24 source = patternedFrame(w, h);
    Bitmap24 target(w, h);
    const Region region = Region::fromRects(latticeRects(w, h));
    for (auto _ : state) {
        CopyThroughRegion(target, source, region);
        benchmark::DoNotOptimize(target.bits());
    }
    reportRatio(state, w, h);
}

// The folded wipe's strip: a tenth of the width, mirrored left-right, two columns wider
// than its source (so not quite at scale 1), the full height.
void BM_FoldedStrip(benchmark::State& state)
{
    const int w = frameWidth(state), h = frameHeight(state);
    const Bitmap24 source = patternedFrame(w, h);
    Bitmap24 target(w, h);
    const int x = w / 2, f = w / 10;
    const Rect mirrored{x + f, 0, x - 1, h};
    const Rect from{x + f, 0, x + 2 * f, h};
    for (auto _ : state) {
        StretchBlt(target, mirrored, source, from);
        benchmark::DoNotOptimize(target.bits());
    }
    reportRatio(state, w, h);
}

// Hundreds of full-height columns crossing hundreds of rows: every band holds a span
// per column.
void BM_BuildLatticeRegion(benchmark::State& state)
{
    const int w = frameWidth(state), h = frameHeight(state);
    const std::vector<Rect> rects = latticeRects(w, h);
    for (auto _ : state) {
        Region region = Region::fromRects(rects);
        benchmark::DoNotOptimize(region);
    }
    reportRatio(state, w, h);
}

// The operations of BM_CombineRegions, numbered as in earlier figures.
enum CombineOp { kIntersection, kUnion, kExclusiveOr };

// Combining two regions of hundreds of bands each, as the styles that intersect or
// exclude their shapes do every frame.
void BM_CombineRegions(benchmark::State& state)
{
    const int w = frameWidth(state), h = frameHeight(state);
    const Region strips = Region::fromRects(stripRects(w, h, kBands));
    const Region lattice = Region::fromRects(latticeRects(w, h));
    const auto op = state.range(2);
    for (auto _ : state) {
        Region result = op == kIntersection ? strips & lattice : op == kUnion ? strips | lattice : strips ^ lattice;
        benchmark::DoNotOptimize(result);
    }
    reportRatio(state, w, h);
}

// The paint-buffer case: a frame of half the size enlarged twice into XRGB.
void BM_ScaledCopyIntoXrgb(benchmark::State& state)
{
    const int w = frameWidth(state), h = frameHeight(state);
    const Bitmap24 source = patternedFrame(w / 2, h / 2);
    BitmapXrgb target(w, h);
    for (auto _ : state) {
        DrawBitmapScaled(target, target.rect(), source, target.rect());
        benchmark::DoNotOptimize(target.bits());
    }
    reportRatio(state, w, h);
}

// A 24-bit full-frame copy enlarged by 3/2 and mirrored on both axes.
void BM_ScaledMirroredCopy(benchmark::State& state)
{
    const int w = frameWidth(state), h = frameHeight(state);
    const Bitmap24 source = patternedFrame(w * 2 / 3, h * 2 / 3);
    Bitmap24 target(w, h);
    const Rect mirrored{w - 1, h - 1, -1, -1};
    for (auto _ : state) {
        StretchBlt(target, mirrored, source, source.rect());
        benchmark::DoNotOptimize(target.bits());
    }
    reportRatio(state, w, h);
}

// A 24-bit full-frame copy reduced to 2/3.
void BM_ReducedCopy(benchmark::State& state)
{
    const int w = frameWidth(state), h = frameHeight(state);
    const Bitmap24 source = patternedFrame(w * 3 / 2, h * 3 / 2);
    Bitmap24 target(w, h);
    for (auto _ : state) {
        StretchBlt(target, target.rect(), source, source.rect());
        benchmark::DoNotOptimize(target.bits());
    }
    reportRatio(state, w, h);
}

void frameSizes(benchmark::internal::Benchmark* b)
{
    b->Args({1920, 1080})->Args({3840, 2160})->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_PlainCopy)->Apply(frameSizes);
BENCHMARK(BM_CopyThroughStripRegion)->Apply(frameSizes);
BENCHMARK(BM_CopyThroughLattice)->Apply(frameSizes);
BENCHMARK(BM_FoldedStrip)->Apply(frameSizes);
BENCHMARK(BM_BuildStripRegion)->Apply(frameSizes);
BENCHMARK(BM_BuildLatticeRegion)->Apply(frameSizes);
BENCHMARK(BM_CombineRegions)
    ->ArgsProduct({{1920}, {1080}, {kIntersection, kUnion, kExclusiveOr}})
    ->ArgsProduct({{3840}, {2160}, {kIntersection, kUnion, kExclusiveOr}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaledCopyIntoXrgb)->Apply(frameSizes);
BENCHMARK(BM_ScaledMirroredCopy)->Apply(frameSizes);
BENCHMARK(BM_ReducedCopy)->Apply(frameSizes);

} // namespace
} // namespace vistrel

BENCHMARK_MAIN();
