// The transition engine as ratios to F (bench/common/Floor.h) at 1920 x 1080 and
// 3840 x 2160. Budgets:
// - UpdateFrame's own work (restore of OldPic, bookkeeping, invalidation) with a style
//   that draws nothing: at most 1.2 F;
// - Paint of a frame whose invalid area is a 10 % strip, the picture stretched to fit
//   the client: at most 0.5 F of the client's size;
// - a threaded run at Delay 20 whose frames cost 5 ms: the mean frame interval within
//   10 % of 20 ms (counter "interval_ms").

#include "bench/common/Floor.h"
#include "bench/common/PatternedFrame.h"
#include "picshow/PicShow.h"
#include "picshow/PlainThreads.h"
#include "picshow/StillFrame.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace vistrel {
namespace {

// A host that accepts everything and paints nothing on its own.
class QuietHost : public PicShowHost {
public:
    void invalidate(const Rect&) override { ++invalidations; }
    void updateNow() override {}
    void present(const BitmapXrgb&, std::span<const Rect>) override {}
    void boundsChanged(const Rect&) override {}
    void reportFailure(const std::string&) override {}
    ThreadServices& threads() override { return PlainThreads::instance(); }
    long invalidations = 0;
};

Picture patternedPicture(int w, int h)
{
    Picture p;
    p.setBitmap(patternedFrame(w, h));
    return p;
}

void BM_UpdateFrameOwnWork(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    QuietHost host;
    TCustomPicShow show(host);
    show.SetAutoSize(false);
    show.SetBounds(0, 0, w, h);
    show.SetStyle(0);
    show.OnCustomDraw = [](TCustomPicShow&, const Bitmap24&, Bitmap24&) {}; // draws nothing
    const Picture picture = patternedPicture(w, h);
    show.SetPicture(&picture);
    show.SetManual(true);
    show.Execute();
    int progress = 1;
    for (auto _ : state) {
        show.SetProgress(progress);
        progress = progress == 1 ? 2 : 1;
        benchmark::DoNotOptimize(show.Screen().bits());
    }
    reportRatio(state, w, h);
}

void BM_PaintTenPercentStrip(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    QuietHost host;
    TCustomPicShow show(host);
    show.SetAutoSize(false);
    show.SetBounds(0, 0, w, h);
    show.SetStretch(true);
    show.SetStretchFine(true);
    // A picture of another aspect ratio, enlarged to fit: the common case of a show.
    const Picture picture = patternedPicture(w * 2 / 5, h / 2);
    HoldTransitionAt(show, picture, 100);
    show.Stop();
    const Rect all = show.ClientRect();
    show.WMPaint({&all, 1});
    const int stripHeight = h / 10;
    int top = 0;
    for (auto _ : state) {
        const Rect strip{0, top, w, top + stripHeight};
        show.WMPaint({&strip, 1});
        top = (top + stripHeight) % (h - stripHeight);
        benchmark::DoNotOptimize(show.PaintBuffer().bits());
    }
    reportRatio(state, w, h);
}

// Runs whole threaded transitions whose frames cost 5 ms, at Delay 20, and reports
// the mean interval between frames.
void BM_ThreadedRunPacing(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    QuietHost host;
    TCustomPicShow show(host);
    show.SetAutoSize(false);
    show.SetBounds(0, 0, 320, 240);
    show.SetStyle(0);
    show.SetDelay(20);
    show.SetStep(4);
    show.OnCustomDraw = [](TCustomPicShow&, const Bitmap24&, Bitmap24&) {
        const auto until = Clock::now() + std::chrono::milliseconds(5);
        while (Clock::now() < until) {
        }
    };
    std::vector<Clock::time_point> frames;
    show.OnProgress = [&](TCustomPicShow&) { frames.push_back(Clock::now()); };
    const Picture picture = patternedPicture(320, 240);
    show.SetPicture(&picture);
    double intervalSum = 0;
    long intervals = 0;
    for (auto _ : state) {
        frames.clear();
        show.SetManual(true); // idle: back to Progress 0, so every run has 25 frames
        show.SetManual(false);
        show.Execute();
        host.threads().waitServing([&] { return !show.Busy(); });
        for (std::size_t i = 1; i < frames.size(); ++i)
            intervalSum += std::chrono::duration<double, std::milli>(frames[i] - frames[i - 1]).count();
        intervals += long(frames.size()) - 1;
    }
    state.counters["interval_ms"] = intervals ? intervalSum / double(intervals) : 0;
}

BENCHMARK(BM_UpdateFrameOwnWork)->Args({1920, 1080})->Args({3840, 2160})->UseRealTime();
BENCHMARK(BM_PaintTenPercentStrip)->Args({1920, 1080})->Args({3840, 2160})->UseRealTime();
BENCHMARK(BM_ThreadedRunPacing)->Iterations(4)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vistrel

BENCHMARK_MAIN();
