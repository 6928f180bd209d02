// Frame cost of the region and pixel styles 58 to 127 as ratios to F
// (bench/common/Floor.h): every style at Progress 25, 50 and 75 at 1920 x 1080 and
// 3840 x 2160, a whole ComposeFrame each (building the region and merging OldPic and
// NewPic through it, or restoring OldPic and drawing). Budgets: region styles 3.5 F, the
// cross-fade 4 F, the swings 6 F. Frames rotate through enough bitmaps to leave the
// cache, as F's copies do; each cell is the median of single frames.
// Prints one table, a row per style with its worst ratio, and names the worst rows; then
// each style's frame CPU time over that of a plain frame copy timed alongside (which the
// load of a shared machine moves less) against the committed baseline.

#include "bench/common/FrameSets.h"
#include "bench/common/Median.h"
#include "bench/common/ThreadClock.h"
#include "bench/common/Floor.h"
#include "bench/common/PatternedFrame.h"
#include "bench/common/StyleBaseline.h"
#include "bench/picshow/TimedStyleFrame.h"
#include "picshow/RegionStyles.h"
#include "platform/raster/Random.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace vistrel {
namespace {

struct FrameSize {
    int w, h;
};
constexpr std::array<FrameSize, 2> kSizes{{{1920, 1080}, {3840, 2160}}};
constexpr std::array<int, 3> kProgress{25, 50, 75};
constexpr int kFramesPerCell = 31;

double budgetOf(int style)
{
    if (style == 118)
        return 4.0;
    if (style >= 119 && style <= 122)
        return 6.0;
    return 3.5;
}




double copyCpuSeconds(FrameSet& s)
{
    const double cpu = threadSeconds();
    std::memcpy(s.screen.bits(), s.oldPic.bits(), s.oldPic.stride() * std::size_t(s.oldPic.height()));
    benchmark::ClobberMemory();
    return threadSeconds() - cpu;
}


struct CellRatios {
    double xF, xCopy;
};

// The median of single frames over F: on a machine shared with other work the median
// keeps the frames that ran undisturbed.
CellRatios cellRatios(std::vector<std::unique_ptr<FrameSet>>& sets, FrameSize size, int style, int progress,
                      Random& random)
{
    std::vector<double> wall, cpu, copyCpu;
    std::size_t next = 0;
    for (int i = 0; i <= kFramesPerCell; ++i) {
        const FrameTimes t = timeStyleFrame(*sets[next], style, progress, random);
        next = (next + 1) % sets.size();
        const double copy = copyCpuSeconds(*sets[next]);
        next = (next + 1) % sets.size();
        if (i == 0) // the first frame warms up
            continue;
        wall.push_back(t.wall);
        cpu.push_back(t.cpu);
        copyCpu.push_back(copy);
    }
    return {medianOf(wall) / floorSeconds(size.w, size.h), medianOf(cpu) / medianOf(copyCpu)};
}

} // namespace
} // namespace vistrel

// Optional arguments: the first and last style to measure (default all).
int main(int argc, char** argv)
{
    using namespace vistrel;
    const int firstStyle = argc > 2 ? std::clamp(std::atoi(argv[1]), kFirstRegionStyle, kLastRegionStyle)
                                    : kFirstRegionStyle;
    const int lastStyle = argc > 2 ? std::clamp(std::atoi(argv[2]), firstStyle, kLastRegionStyle)
                                   : kLastRegionStyle;
    constexpr int kStyles = kLastRegionStyle - kFirstRegionStyle + 1;
    constexpr std::size_t kColumns = kSizes.size() * kProgress.size();
    std::vector<std::array<double, kColumns>> ratios(kStyles);
    StyleBaseline baseline(VISTREL_STYLE_BASELINE);
    Random random(12345);
    for (std::size_t si = 0; si < kSizes.size(); ++si) {
        auto sets = cacheExceedingFrameSets(kSizes[si].w, kSizes[si].h);
        for (int style = firstStyle; style <= lastStyle; ++style) {
            double xCopySum = 0;
            for (std::size_t pi = 0; pi < kProgress.size(); ++pi) {
                const CellRatios cell = cellRatios(sets, kSizes[si], style, kProgress[pi], random);
                ratios[style - kFirstRegionStyle][si * kProgress.size() + pi] = cell.xF;
                xCopySum += cell.xCopy;
            }
            baseline.add(style, kSizes[si].w, kSizes[si].h, xCopySum / double(kProgress.size()));
        }
    }

    std::printf(
        "Region and pixel styles, frame cost in F (ComposeFrame: region and merge, or restore and drawing)\n");
    for (const FrameSize& s : kSizes)
        std::printf("F at %dx%d: %.3f ms\n", s.w, s.h, 1e3 * floorSeconds(s.w, s.h));
    std::printf("%5s %6s", "style", "budget");
    for (const FrameSize& s : kSizes)
        for (int p : kProgress)
            std::printf(" %5dp/P%-2d", s.h, p);
    std::printf(" %6s\n", "worst");
    std::vector<std::pair<double, int>> byShareOfBudget;
    for (int style = firstStyle; style <= lastStyle; ++style) {
        const auto& row = ratios[style - kFirstRegionStyle];
        const double worst = *std::max_element(row.begin(), row.end());
        std::printf("%5d %6.1f", style, budgetOf(style));
        for (double r : row)
            std::printf(" %10.2f", r);
        std::printf(" %6.2f%s\n", worst, worst > budgetOf(style) ? "  OVER BUDGET" : "");
        byShareOfBudget.push_back({worst / budgetOf(style), style});
    }
    std::sort(byShareOfBudget.rbegin(), byShareOfBudget.rend());
    std::printf("Closest to budget:");
    for (std::size_t i = 0; i < std::min<std::size_t>(5, byShareOfBudget.size()); ++i)
        std::printf(" style %d (%.0f%% of budget)", byShareOfBudget[i].second,
                    100 * byShareOfBudget[i].first);
    std::printf("\n");
    baseline.printChanges("Region and pixel styles, frame CPU time over a plain frame copy");
    baseline.recordIfAsked();
    return 0;
}
