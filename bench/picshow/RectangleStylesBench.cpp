// Frame cost of the rectangle styles 1 to 57 as ratios to F (bench/common/Floor.h):
// every style at Progress 25, 50 and 75 at 1920 x 1080 and 3840 x 2160, a whole
// ComposeFrame each (restore of OldPic, the style's pieces, the final copy). Budgets:
// styles whose pieces are unscaled copies at most 2.5 F, scaled styles at most 4 F.
// Frames rotate through enough bitmaps to leave the cache, as F's copies do.
// Prints one table, a row per style with its worst ratio, and names the worst rows.

#include "bench/common/Floor.h"
#include "picshow/FrameBuilder.h"
#include "picshow/RectangleStyles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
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

Bitmap24 patterned(int w, int h, int seed)
{
    Bitmap24 b(w, h);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = b.row(y);
        for (int i = 0; i < w * 3; ++i)
            row[i] = std::uint8_t(i * 7 + y * 13 + seed);
    }
    return b;
}

struct FrameSet {
    Bitmap24 oldPic, newPic, screen;
};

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
        sets_.clear();
        const std::size_t setBytes = 3 * Bitmap24::strideFor(w) * std::size_t(h);
        const std::size_t count = std::max<std::size_t>(2, (std::size_t(160) << 20) / setBytes + 1);
        for (std::size_t i = 0; i < count; ++i)
            sets_.push_back(std::make_unique<FrameSet>(
                FrameSet{patterned(w, h, 1), patterned(w, h, 2), Bitmap24(w, h)}));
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

double medianOf(std::vector<double> samples)
{
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

// The ratio is the median of single frames over F, like F's own median of single
// copies: on a machine shared with other work the median keeps the frames that ran
// undisturbed, where a mean would count the time the process was not running.
void composeStyleFrame(benchmark::State& state, int style, FrameSize size, int progress)
{
    frameSets().prepare(size.w, size.h);
    std::vector<double> seconds;
    for (auto _ : state) {
        FrameSet& s = frameSets().next();
        int p = progress;
        const FrameInputs in{.Screen = s.screen,
                             .OldPic = s.oldPic,
                             .NewPic = s.newPic,
                             .style = style,
                             .step = 4,
                             .invalidateArea = {},
                             .onBeforeNewFrame = {},
                             .onCustomDraw = {},
                             .onAfterNewFrame = {}};
        const auto start = std::chrono::steady_clock::now();
        ComposeFrame(in, p);
        benchmark::DoNotOptimize(s.screen.bits());
        benchmark::ClobberMemory();
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["xF"] = medianOf(seconds) / floorSeconds(size.w, size.h);
}

// Collects the ratio of every run into a row per style and prints them as one table.
class StyleTableReporter : public benchmark::BenchmarkReporter {
public:
    struct Cell {
        int style;
        std::size_t column;
    };
    std::map<std::string, Cell> cells; // benchmark name -> its place in the table

    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const auto cell = cells.find(run.run_name.function_name);
            const auto ratio = run.counters.find("xF");
            if (cell != cells.end() && ratio != run.counters.end())
                ratios_[cell->second.style][cell->second.column] = ratio->second.value;
        }
    }
    void Finalize() override
    {
        std::printf("Rectangle styles, frame cost in F (ComposeFrame: restore, pieces, final copy)\n");
        for (const FrameSize& s : kSizes)
            std::printf("F at %dx%d: %.3f ms\n", s.w, s.h, 1e3 * floorSeconds(s.w, s.h));
        std::printf("%5s %7s", "style", "budget");
        for (const FrameSize& s : kSizes)
            for (int p : kProgress)
                std::printf(" %4dp/P%-2d", s.h, p);
        std::printf(" %6s\n", "worst");
        std::vector<std::pair<double, int>> worstOverBudget;
        for (const auto& [style, row] : ratios_) {
            const double budget = kUnscaledStyles.contains(style) ? kUnscaledBudget : kScaledBudget;
            std::printf("%5d %7.1f", style, budget);
            for (double r : row)
                std::printf(" %10.2f", r);
            const double worst = *std::max_element(row.begin(), row.end());
            std::printf(" %6.2f%s\n", worst, worst > budget ? "  OVER BUDGET" : "");
            worstOverBudget.push_back({worst / budget, style});
        }
        std::sort(worstOverBudget.rbegin(), worstOverBudget.rend());
        std::printf("Closest to budget:");
        for (std::size_t i = 0; i < std::min<std::size_t>(5, worstOverBudget.size()); ++i)
            std::printf(" style %d (%.0f%% of budget)", worstOverBudget[i].second,
                        100 * worstOverBudget[i].first);
        std::printf("\n");
    }

private:
    std::map<int, std::array<double, kColumns>> ratios_;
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
