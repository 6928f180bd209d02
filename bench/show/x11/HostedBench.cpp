// The hosted show's budgets, each on an Xvfb server of its own, in a window made the
// way a host makes it:
// - start to first frame in a 1920 x 1080 window with a bundle of screen-size pictures,
//   at most 1.5 times the wall time of the minimal Xlib peer (one 1920 x 1080 image into
//   the same kind of window) measured in the same run;
// - peak resident memory of that show, at most 45 MB above its frame buffers;
// - the 95th percentile of the frame interval at 3840 x 2160 with Delay 20 over a full
//   transition of every rectangle and region style, at most 25 ms;
// - every style's own work per frame at 3840 x 2160 (compose, paint, put: the processor
//   time of the thread that does them, the X server's copy not counted), at most 12 ms
//   at the 95th percentile so that a 60 Hz frame leaves room for the server; the pacing
//   at Delay 16 beside it, for information;
// - the processor time between two transitions, under 1 % of a core.
// Each prints its budget and figure.
#include "bench/common/ProcessFigures.h"
#include "bench/common/ThreadClock.h"
#include "bench/common/WorkFolder.h"
#include "bench/show/PhotoBundle.h"
#include "platform/raster/Picture.h"
#include "platform/x11/X11Surface.h"
#include "show/x11/HostedShow.h"
#include "show/x11/StopSignals.h"
#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/XServer.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <thread>
#include <utility>
#include <vector>


namespace vistrel {
namespace {

namespace fs = std::filesystem;
using test::ChildProcess;
using test::XServer;

const fs::path& workDir()
{
    return WorkFolder("hosted");
}

// A bundle of the demo photos scaled to exactly width x height, with its settings file.
std::string makeBundle(const std::string& name, int width, int height, const std::string& settings)
{
    return bench::MakePhotoBundle(workDir() / name, width, height, settings);
}

std::string settingsOf(const std::string& bundle)
{
    return (fs::path(bundle).parent_path() / "show.ini").string();
}

double nowSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

std::string windowArgument(test::WindowId window)
{
    return std::to_string(window);
}

// The 1920 x 1080 show of screen-size pictures whose first transition is one frame
// (Step 100): the whole of record 1 at once.
struct FirstFrameShow {
    std::string bundle;
    std::vector<std::uint32_t> patch; // the middle of record 1 (p0.jpg), 16 x 16
};

FirstFrameShow firstFrameShow()
{
    FirstFrameShow show{makeBundle("first", 1920, 1080, "TxStep=100\nTxTimer=600000\n"), {}};
    std::ifstream in(fs::path(show.bundle).parent_path() / "p0.jpg", std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    const Bitmap24 first = DecodeJpeg(bytes);
    for (int y = 532; y < 548; ++y)
        for (int x = 952; x < 968; ++x)
            show.patch.push_back(first.pixel(x, y).toXrgb());
    return show;
}

// Starts the show in `window` and returns the seconds until the patch shows, or -1.
double secondsToFirstFrame(const XServer& x, test::WindowId window, const FirstFrameShow& show,
                           std::unique_ptr<ChildProcess>& process)
{
    const double start = nowSeconds();
    process = std::make_unique<ChildProcess>(
        std::vector<std::string>{show.bundle, "--window-id", windowArgument(window)}, x.name());
    // Polled every 2 ms: the clock must not wait for a coarse poll.
    while (nowSeconds() - start < 20) {
        if (x.grab(window, 952, 532, 16, 16) == show.patch)
            return nowSeconds() - start;
        if (!process->running())
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return -1;
}

void BM_HostedStartToFirstFrame(benchmark::State& state)
{
    XServer x(1920, 1080);
    const FirstFrameShow show = firstFrameShow();
    std::vector<double> hosted, peer;
    for (auto _ : state) {
        // A fresh window for each run, as a host gives; the two take turns.
        for (int round = 0; round < 7; ++round) {
            test::WindowId window = x.createWindow(0, 0, 1920, 1080, 0x808080);
            const double start = nowSeconds();
            ChildProcess minimal({VISTREL_PEER, "--window-id", windowArgument(window)}, x.name());
            if (minimal.waitExit(20000) != 0)
                state.SkipWithError("the peer failed");
            peer.push_back(nowSeconds() - start);
            x.destroyWindow(window);

            window = x.createWindow(0, 0, 1920, 1080, 0x808080);
            std::unique_ptr<ChildProcess> process;
            const double seconds = secondsToFirstFrame(x, window, show, process);
            if (seconds < 0)
                state.SkipWithError(("the first picture never appeared: " + process->errorOutput()).c_str());
            hosted.push_back(seconds);
            process.reset();
            x.destroyWindow(window);
        }
    }
    const double ratio = median(hosted) / median(peer);
    std::fprintf(stderr, "hosted start to first frame, 1920 x 1080, median of %zu runs\n", hosted.size());
    std::fprintf(stderr, "  hosted show         %7.1f ms\n", median(hosted) * 1000);
    std::fprintf(stderr, "  minimal Xlib peer   %7.1f ms\n", median(peer) * 1000);
    std::fprintf(stderr, "  ratio               %7.2f    (budget 1.5)  %s\n", ratio, ratio <= 1.5 ? "ok" : "OVER");
    state.counters["hosted_ms"] = median(hosted) * 1000;
    state.counters["peer_ms"] = median(peer) * 1000;
    state.counters["ratio"] = ratio;
    state.counters["budget_ratio"] = 1.5;
}

// Peak resident memory of the 1920 x 1080 show over several transitions, against its
// frame buffers: Picture, BgPicture, Screen, OldPic and the next picture as it loads
// (24-bit), and the shared image the frames are painted into for the server (32-bit).
void BM_HostedPeakMemory(benchmark::State& state)
{
    constexpr int w = 1920, h = 1080;
    XServer x(w, h);
    const std::string bundle = makeBundle("memory", w, h, "TxTimer=300\n");
    long peakKb = 0;
    for (auto _ : state) {
        const test::WindowId window = x.createWindow(0, 0, w, h, 0);
        ChildProcess show({bundle, "--window-id", windowArgument(window)}, x.name());
        std::this_thread::sleep_for(std::chrono::seconds(8));
        peakKb = processStatusKb(show.pid(), "VmHWM");
        if (!show.running())
            state.SkipWithError(("the show ended early: " + show.errorOutput()).c_str());
        x.destroyWindow(window);
    }
    const double buffersMb = (5.0 * double(Bitmap24::strideFor(w)) * h + 4.0 * w * h) / (1 << 20);
    const double overMb = double(peakKb) / 1024 - buffersMb;
    std::fprintf(stderr, "hosted peak memory, 1920 x 1080, transitions every 300 ms for 8 s\n");
    std::fprintf(stderr, "  peak resident       %7.1f MB\n", double(peakKb) / 1024);
    std::fprintf(stderr, "  frame buffers       %7.1f MB\n", buffersMb);
    std::fprintf(stderr, "  above the buffers   %7.1f MB (budget 45 MB)  %s\n", overMb, overMb <= 45 ? "ok" : "OVER");
    state.counters["peak_MB"] = double(peakKb) / 1024;
    state.counters["buffers_MB"] = buffersMb;
    state.counters["over_buffers_MB"] = overMb;
    state.counters["budget_MB"] = 45;
}

// The cross-fade and the swings draw whole frames; every other style is a rectangle or
// a region style.
bool isWholeFrameStyle(int style)
{
    return style >= 118 && style <= 122;
}

// Frame pacing: the show in this process, in a 3840 x 2160 window, steps through the
// styles 1..127 in turn, one transition each at Step 4 and Delay 20; the interval between
// the starts of two frames of one transition is taken from the component's events. (The
// before-frame handler costs the frame a whole copy of the old picture, which the show
// without it does not make: the figure errs on the slow side.)
// The hosted show in a window of the whole 3840 x 2160 screen of `x`, with `bundle` and
// its settings; run() returns once a handler has called quit().
class HostedRun4K {
public:
    static constexpr int kWidth = 3840, kHeight = 2160;

    HostedRun4K(XServer& x, const std::string& bundle)
        : x_(x), window_(x.createWindow(0, 0, kWidth, kHeight, 0)),
          display_(XOpenDisplay(x.name().c_str()), XCloseDisplay), surface_(display_.get(), window_),
          show_(surface_, environmentOf(bundle))
    {
    }
    ~HostedRun4K() { x_.destroyWindow(window_); }
    HostedRun4K(const HostedRun4K&) = delete;
    HostedRun4K& operator=(const HostedRun4K&) = delete;

    TCustomPicShow& component() { return show_.picShow(); }
    void run() { show_.run(stop_); }
    void quit() { show_.quit(); }

private:
    static ShowEnvironment environmentOf(const std::string& bundle)
    {
        ShowEnvironment environment;
        environment.files = {bundle, settingsOf(bundle)};
        return environment;
    }

    XServer& x_;
    test::WindowId window_;
    std::unique_ptr<Display, int (*)(Display*)> display_;
    X11Surface surface_;
    const StopSignals stop_;
    HostedShow show_;
};

void BM_HostedFramePacing4K(benchmark::State& state)
{
    XServer x(HostedRun4K::kWidth, HostedRun4K::kHeight);
    const std::string bundle = makeBundle(
        "pacing", HostedRun4K::kWidth, HostedRun4K::kHeight,
        "TxRandomStyle=0\nTxTurnStyle=1\nTxStyle=0\nTxStep=4\nTxDelay=20\nTxTimer=1\nUseBkBmp=0\n");
    std::map<int, std::vector<double>> starts; // by style
    std::vector<double> work; // of the paced styles' frames: from their start to their put, ms
    for (auto _ : state) {
        starts.clear();
        work.clear();
        HostedRun4K show(x, bundle);
        TCustomPicShow& component = show.component();
        component.OnBeforeNewFrame = [&](TCustomPicShow& sender, const Bitmap24&, Bitmap24&) {
            starts[sender.Style()].push_back(nowSeconds());
        };
        component.OnProgress = [&](TCustomPicShow& sender) {
            if (!isWholeFrameStyle(sender.Style()) && !starts[sender.Style()].empty())
                work.push_back((nowSeconds() - starts[sender.Style()].back()) * 1000);
            if (sender.Style() == 127 && sender.Progress() == 100)
                show.quit();
        };
        show.run();
    }
    std::vector<double> paced, whole;
    std::vector<std::pair<double, int>> slowest; // the longest interval of each paced style
    for (const auto& [style, times] : starts) {
        double longest = 0;
        for (std::size_t i = 1; i < times.size(); ++i) {
            const double interval = (times[i] - times[i - 1]) * 1000;
            (isWholeFrameStyle(style) ? whole : paced).push_back(interval);
            longest = std::max(longest, interval);
        }
        if (!isWholeFrameStyle(style))
            slowest.emplace_back(longest, style);
    }
    if (paced.empty() || starts.size() < 127) {
        state.SkipWithError("the styles did not all run");
        return;
    }
    const double p95 = percentile(paced, 0.95);
    std::fprintf(stderr, "hosted frame pacing, 3840 x 2160, Delay 20, Step 4, styles 1..127\n");
    std::fprintf(stderr, "  rectangle and region styles: %zu intervals, median %.1f ms, P95 %.1f ms (budget 25 ms)  %s\n",
                 paced.size(), median(paced), p95, p95 <= 25 ? "ok" : "OVER");
    // What the intervals are made of, less the waits: the frames' own time.
    std::fprintf(stderr, "    their frames' work (compose, paint, put): median %.1f ms, P95 %.1f ms\n", median(work),
                 percentile(work, 0.95));
    std::fprintf(stderr, "  cross-fade and swings (no budget): %zu intervals, median %.1f ms, P95 %.1f ms\n",
                 whole.size(), median(whole), percentile(whole, 0.95));
    // Where to look first when the figure is over.
    std::sort(slowest.rbegin(), slowest.rend());
    std::fprintf(stderr, "  longest intervals:");
    for (std::size_t i = 0; i < std::min<std::size_t>(slowest.size(), 8); ++i)
        std::fprintf(stderr, " style %d %.1f ms%s", slowest[i].second, slowest[i].first, i < 7 ? "," : "\n");
    state.counters["p95_ms"] = p95;
    state.counters["budget_ms"] = 25;
}

double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// Each style's own work per frame at 60 Hz: the show in this process, in a 3840 x 2160
// window, steps through the styles 1..127 in turn, twice, at Step 4 and Delay 16. The work of a
// frame is the processor time, from one progress event to the next within a transition,
// of the thread that composes, paints and puts the frames (the wait between frames
// costs next to nothing; the first frame of each transition, which follows the pause,
// is left out). The whole process's time, which adds the next picture's decode on a
// thread of its own, is printed beside it. No before-frame handler: the show runs as it
// does for a user.
void BM_HostedOwnWork4K(benchmark::State& state)
{
    constexpr double kBudgetMs = 12;
    // Two passes give each style about 48 frames, so that its 95th percentile is not
    // simply its slowest frame or two.
    constexpr int kPasses = 2;
    XServer x(HostedRun4K::kWidth, HostedRun4K::kHeight);
    const std::string bundle = makeBundle(
        "own-work", HostedRun4K::kWidth, HostedRun4K::kHeight,
        "TxRandomStyle=0\nTxTurnStyle=1\nTxStyle=0\nTxStep=4\nTxDelay=16\nTxTimer=1\nUseBkBmp=0\n");
    std::map<int, std::vector<double>> work; // by style, ms of the frames' thread's processor time
    std::map<int, std::vector<double>> processWork; // by style, ms of the process's
    std::vector<double> intervals;            // between two frames of one transition, ms
    for (auto _ : state) {
        work.clear();
        processWork.clear();
        intervals.clear();
        HostedRun4K show(x, bundle);
        TCustomPicShow& component = show.component();
        int lastStyle = 0, lastProgress = 100, passes = 0;
        double lastCpu = 0, lastProcessCpu = 0, lastWall = 0;
        component.OnProgress = [&](TCustomPicShow& sender) {
            const double cpu = threadSeconds(), processCpu = processSeconds(), wall = nowSeconds();
            const int style = sender.Style(), progress = sender.Progress();
            if (style == lastStyle && progress > lastProgress) {
                work[style].push_back((cpu - lastCpu) * 1000);
                processWork[style].push_back((processCpu - lastProcessCpu) * 1000);
                intervals.push_back((wall - lastWall) * 1000);
            }
            lastStyle = style;
            lastProgress = progress;
            lastCpu = cpu;
            lastProcessCpu = processCpu;
            lastWall = wall;
            if (style == 127 && progress == 100 && ++passes == kPasses)
                show.quit();
        };
        show.run();
    }
    if (work.size() < 127) {
        state.SkipWithError("the styles did not all run");
        return;
    }
    std::fprintf(stderr, "hosted own work per frame, 3840 x 2160, Step 4, styles 1..127 twice (CPU of the frames' "
                         "thread, ms, P95)\n");
    std::vector<std::pair<double, int>> byP95;
    for (const auto& [style, frames] : work) {
        const double p95 = percentile(frames, 0.95);
        byP95.emplace_back(p95, style);
        std::fprintf(stderr, "%s%4d %5.1f%s", style % 8 == 1 ? "  " : "", style, p95,
                     style % 8 == 0 || style == 127 ? "\n" : "  ");
    }
    std::sort(byP95.rbegin(), byP95.rend());
    const auto over = std::count_if(byP95.begin(), byP95.end(), [](const auto& e) { return e.first > kBudgetMs; });
    std::fprintf(stderr, "  worst: style %d %.1f ms (budget %.0f ms); styles over budget: %td  %s\n",
                 byP95.front().second, byP95.front().first, kBudgetMs, over, over == 0 ? "ok" : "OVER");
    std::vector<std::pair<double, int>> processByP95;
    for (const auto& [style, frames] : processWork)
        processByP95.emplace_back(percentile(frames, 0.95), style);
    const auto [processWorst, processWorstStyle] = *std::max_element(processByP95.begin(), processByP95.end());
    std::fprintf(stderr,
                 "  the whole process, the next picture's decode included (no budget): worst style %d %.1f ms\n",
                 processWorstStyle, processWorst);
    std::fprintf(stderr, "  pacing at Delay 16 (no budget): %zu intervals, P95 %.1f ms, slowest %.1f ms\n",
                 intervals.size(), percentile(intervals, 0.95),
                 *std::max_element(intervals.begin(), intervals.end()));
    state.counters["worst_p95_ms"] = byP95.front().first;
    state.counters["budget_ms"] = kBudgetMs;
}

// The processor time the show takes while it waits for its timer: the first (one-frame)
// transition is over and the next is ten minutes away.
void BM_HostedIdleProcessor(benchmark::State& state)
{
    XServer x(1920, 1080);
    const FirstFrameShow show = firstFrameShow();
    double share = 0;
    for (auto _ : state) {
        const test::WindowId window = x.createWindow(0, 0, 1920, 1080, 0x808080);
        std::unique_ptr<ChildProcess> process;
        if (secondsToFirstFrame(x, window, show, process) < 0)
            state.SkipWithError("the first picture never appeared");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const double cpu = processorSeconds(process->pid());
        const double wall = nowSeconds();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        share = (processorSeconds(process->pid()) - cpu) / (nowSeconds() - wall);
        process.reset();
        x.destroyWindow(window);
    }
    std::fprintf(stderr, "hosted idle processor between transitions, over 10 s\n");
    std::fprintf(stderr, "  %.2f %% of a core (budget 1 %%)  %s\n", share * 100, share < 0.01 ? "ok" : "OVER");
    state.counters["idle_cpu_pct"] = share * 100;
    state.counters["budget_pct"] = 1;
}

BENCHMARK(BM_HostedStartToFirstFrame)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_HostedPeakMemory)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_HostedFramePacing4K)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_HostedOwnWork4K)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_HostedIdleProcessor)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace vistrel

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::filesystem::remove_all(vistrel::workDir());
    return 0;
}
