// Frame cost of the rectangle styles 1 to 57: every style at Progress 25, 50 and 75 at
// 1920 x 1080 and 3840 x 2160, a whole ComposeFrame each (restore of OldPic where
// nothing else paints, the style's pieces, the final copy). Budgets: styles whose pieces are unscaled copies at
// most 2.5 F, scaled styles at most 4 F. Frames rotate through enough bitmaps to leave
// the cache, as F's copies do.
//
// Two ratios per frame, each printed as one table with a row per style:
// - xF: the median wall time of a frame over F (bench/common/Floor.h, measured once).
// - xCopy: the median thread CPU time of a frame over that of a plain full-frame copy
//   timed alongside, frame by frame, on the same rotation. On a machine shared with
//   other work, wall times of longer frames include time the process was not running
//   and F drifts with the load; this pair is measured under the same conditions and
//   counts only the time spent on the CPU.

#include "bench/common/FrameSets.h"
#include "bench/common/Median.h"
#include "bench/common/ThreadClock.h"
#include "bench/common/Floor.h"
#include "bench/common/PatternedFrame.h"
#include "bench/common/StyleBaseline.h"
#include "bench/picshow/TimedStyleFrame.h"
#include "picshow/RectangleStyles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vistrel {
namespace {

struct FrameSize {
    int w, h;
};
constexpr std::array<FrameSize, 2> kSizes{{{1920, 1080}, {3840, 2160}}};
constexpr std::array<int, 3> kProgress{25, 50, 75};
constexpr std::size_t kColumns = kSizes.size() * kProgress.size();

// Pieces copied at natural size: slides, wipes, two-sided wipes, folds and the bands
// and corners of 54 and 55. Everything else scales.
const std::set<int> kUnscaledStyles{3,  4,  5,  6,  11, 12, 14, 15, 20, 21, 22, 23, 28, 29, 31, 32,
                                    39, 40, 41, 42, 43, 44, 45, 46, 53, 54, 55};
constexpr double kUnscaledBudget = 2.5;
constexpr double kScaledBudget = 4.0;

double budgetOf(int style) { return kUnscaledStyles.contains(style) ? kUnscaledBudget : kScaledBudget; }


// Enough frame sets of one size to exceed the cache; one size is held at a time.
class FrameSets {
public:
    // Called before timing: allocating and filling the sets is not part of a frame.
    void prepare(int w, int h)
    {
        if (w != w_ || h != h_)
            allocate(w, h);
    }
    FrameSet& next()
    {
        FrameSet& s = *sets_[next_];
        next_ = (next_ + 1) % sets_.size();
        return s;
    }

private:
    void allocate(int w, int h)
    {
        sets_.clear(); // the old size's memory goes first
        sets_ = cacheExceedingFrameSets(w, h, 3);
        w_ = w;
        h_ = h;
        next_ = 0;
    }

    std::vector<std::unique_ptr<FrameSet>> sets_;
    std::size_t next_ = 0;
    int w_ = 0, h_ = 0;
};

FrameSets& frameSets()
{
    static FrameSets sets;
    return sets;
}


void composeStyleFrame(benchmark::State& state, int style, FrameSize size, int progress)
{
    frameSets().prepare(size.w, size.h);
    std::vector<double> frameWall, frameCpu, copyCpu;
    Random random;
    for (auto _ : state) {
        FrameSet& s = frameSets().next();
        const FrameTimes t = timeStyleFrame(s, style, progress, random);
        frameCpu.push_back(t.cpu);
        frameWall.push_back(t.wall);

        FrameSet& c = frameSets().next();
        const double copyStart = threadSeconds();
        std::memcpy(c.screen.bits(), c.oldPic.bits(), c.oldPic.stride() * std::size_t(size.h));
        benchmark::ClobberMemory();
        copyCpu.push_back(threadSeconds() - copyStart);
    }
    state.counters["xF"] = medianOf(frameWall) / floorSeconds(size.w, size.h);
    state.counters["xCopy"] = medianOf(frameCpu) / medianOf(copyCpu);
}

// Collects the ratios of every run into rows per style and prints them as tables.
class StyleTableReporter : public benchmark::BenchmarkReporter {
public:
    struct Cell {
        int style;
        std::size_t column;
    };
    std::map<std::string, Cell> cells; // benchmark name -> its place in the tables

    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const auto cell = cells.find(run.run_name.function_name);
            if (cell == cells.end())
                continue;
            for (const char* counter : {"xF", "xCopy"}) {
                const auto ratio = run.counters.find(counter);
                if (ratio != run.counters.end())
                    tables_[counter][cell->second.style][cell->second.column] = ratio->second.value;
            }
        }
    }
    void Finalize() override
    {
        for (const FrameSize& s : kSizes)
            std::printf("F at %dx%d: %.3f ms\n", s.w, s.h, 1e3 * floorSeconds(s.w, s.h));
        printTable("xF", "frame wall time (median) over F");
        printTable("xCopy", "frame CPU time (median) over a plain frame copy timed alongside");
        printBaselineChanges();
    }

private:
    using Rows = std::map<int, std::array<double, kColumns>>;

    void printTable(const char* counter, const char* what)
    {
        const Rows& rows = tables_[counter];
        std::printf("\nRectangle styles, %s: %s\n", counter, what);
        std::printf("%5s %6s", "style", "budget");
        for (const FrameSize& s : kSizes)
            for (int p : kProgress)
                std::printf(" %4dp/P%-2d", s.h, p);
        std::printf(" %6s\n", "worst");
        std::vector<std::pair<double, int>> share; // worst / budget, style
        for (const auto& [style, row] : rows) {
            std::printf("%5d %6.1f", style, budgetOf(style));
            for (double r : row)
                std::printf(" %10.2f", r);
            const double worst = *std::max_element(row.begin(), row.end());
            std::printf(" %6.2f%s\n", worst, worst > budgetOf(style) ? "  over budget" : "");
            share.push_back({worst / budgetOf(style), style});
        }
        std::sort(share.rbegin(), share.rend());
        std::printf("Worst rows (%s):", counter);
        for (std::size_t i = 0; i < std::min<std::size_t>(6, share.size()); ++i)
            std::printf(" style %d (%.0f%% of budget)", share[i].second, 100 * share[i].first);
        std::printf("\n");
    }

    // Each style's xCopy per size, the mean over the progress columns, against the
    // committed baseline.
    void printBaselineChanges()
    {
        StyleBaseline baseline(VISTREL_STYLE_BASELINE);
        for (const auto& [style, row] : tables_["xCopy"])
            for (std::size_t si = 0; si < kSizes.size(); ++si) {
                double sum = 0;
                for (std::size_t pi = 0; pi < kProgress.size(); ++pi)
                    sum += row[si * kProgress.size() + pi];
                baseline.add(style, kSizes[si].w, kSizes[si].h, sum / double(kProgress.size()));
            }
        baseline.printChanges("Rectangle styles, xCopy");
        baseline.recordIfAsked();
    }

    std::map<std::string, Rows> tables_;
};

} // namespace
} // namespace vistrel

int main(int argc, char** argv)
{
    using namespace vistrel;
    StyleTableReporter reporter;
    for (std::size_t si = 0; si < kSizes.size(); ++si)
        for (int style = kFirstRectangleStyle; style <= kLastRectangleStyle; ++style)
            for (std::size_t pi = 0; pi < kProgress.size(); ++pi) {
                const FrameSize size = kSizes[si];
                const int progress = kProgress[pi];
                const std::string name = "style" + std::to_string(style) + "/" + std::to_string(size.w)
                                       + "x" + std::to_string(size.h) + "/P" + std::to_string(progress);
                benchmark::RegisterBenchmark(name.c_str(), composeStyleFrame, style, size, progress)
                    ->MinTime(0.1);
                reporter.cells[name] = {style, si * kProgress.size() + pi};
            }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
