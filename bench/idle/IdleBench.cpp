// The idle watch's budgets under a headless sway (two outputs, one at scale 2):
// - the waiting watcher's resident memory, at most 6 MB, and its processor time, below
//   0.1 % of a core;
// - from the idle signal to the show's first painted frame, at most 1.5 times the start
//   of a minimal Qt Wayland window to its first frame, measured in the same run;
// - the first picture within 1 s after that frame.
// A frame is painted when Qt's Wayland platform hands its first buffer to the compositor
// (its "handleUpdate" line, stamped with the monotonic clock). The idle signal comes the
// idle time after the watcher asked for it, which it does as it starts: counting from the
// watcher's start leaves its own start-up in the show's figure. The first picture is
// there when a screenshot of the first output shows it, counted when that screenshot is
// done (the show's pictures fill that output, and appear at once: style 0).
#include "bench/common/ProcessFigures.h"
#include "bench/common/WorkFolder.h"
#include "bench/show/PhotoBundle.h"
#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/Sway.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

namespace vistrel {
namespace {

namespace fs = std::filesystem;
using test::ChildProcess;

constexpr double kIdleMinutes = 0.05;

double nowSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Qt's report of each buffer handed to the compositor, stamped with the monotonic clock.
void logFrames()
{
    setenv("QT_MESSAGE_PATTERN", "%{time boot} %{message}", 1);
    setenv("QT_LOGGING_RULES", "qt.qpa.wayland.backingstore=true", 1);
}

// The monotonic time of the first frame in `process`'s standard error, once there is one.
std::optional<double> firstFrame(const ChildProcess& process)
{
    std::istringstream lines(process.errorOutput());
    for (std::string line; std::getline(lines, line);)
        if (line.find("handleUpdate") != std::string::npos)
            return std::strtod(line.c_str(), nullptr);
    return std::nullopt;
}

// Waits for `process`'s first frame; its time, or nothing.
std::optional<double> waitFirstFrame(const ChildProcess& process)
{
    std::optional<double> frame;
    test::waitFor([&] { return (frame = firstFrame(process)).has_value(); }, 30000);
    return frame;
}

// Whether the first output shows a picture rather than the black background: most of
// a grid of its pixels are lit, in grim's screenshot as binary PPM.
bool firstOutputShowsAPicture()
{
    std::unique_ptr<FILE, int (*)(FILE*)> shot(popen("grim -t ppm -o HEADLESS-1 - 2>/dev/null", "r"), pclose);
    int width = 0, height = 0, maximum = 0;
    if (!shot || std::fscanf(shot.get(), "P6 %d %d %d", &width, &height, &maximum) != 3 || maximum != 255 ||
        width <= 0 || height <= 0 || std::fgetc(shot.get()) == EOF)
        return false;
    std::vector<unsigned char> row(std::size_t(width) * 3);
    int lit = 0, seen = 0;
    for (int y = 0; y < height; ++y) {
        if (std::fread(row.data(), 1, row.size(), shot.get()) != row.size())
            return false;
        if (y % 16 != 0)
            continue;
        for (int x = 0; x < width; x += 16, ++seen)
            lit += row[std::size_t(x) * 3] + row[std::size_t(x) * 3 + 1] + row[std::size_t(x) * 3 + 2] > 3 * 16;
    }
    return lit * 2 > seen;
}

std::string bundle()
{
    static const std::string made = bench::MakePhotoBundle(WorkFolder("idle"), 1280, 720, "[Setup]\nUseBkBmp=0\n");
    return made;
}

std::vector<std::string> watch(double minutes)
{
    return {VISTREL_IDLE_WATCHER, "--idle-after", std::to_string(minutes), "--", bundle(), "/s", "--style", "0"};
}

void BM_IdleSignalToFirstFrame(benchmark::State& state)
{
    test::Sway sway;
    if (!sway.ready()) {
        state.SkipWithError(sway.error().c_str());
        return;
    }
    logFrames();
    std::vector<double> show, peer, picture;
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            double start = nowSeconds();
            {
                ChildProcess minimal({"env", "QT_QPA_PLATFORM=wayland", VISTREL_PEER}, "");
                const std::optional<double> frame = waitFirstFrame(minimal);
                if (!frame)
                    return state.SkipWithError("the peer painted nothing");
                peer.push_back(*frame - start);
            }
            start = nowSeconds();
            ChildProcess watcher(watch(kIdleMinutes), "");
            const std::optional<double> frame = waitFirstFrame(watcher);
            if (!frame)
                return state.SkipWithError(("the show painted nothing: " + watcher.errorOutput()).c_str());
            show.push_back(*frame - start - kIdleMinutes * 60);
            if (!test::waitFor(firstOutputShowsAPicture, 30000))
                return state.SkipWithError(("the show showed no picture: " + watcher.errorOutput()).c_str());
            picture.push_back(nowSeconds() - *frame);
        }
    }
    const double ratio = median(show) / median(peer);
    std::fprintf(stderr, "idle signal to the show's first frame under sway, median of %zu runs\n", show.size());
    std::fprintf(stderr, "  idle start of the show    %7.1f ms\n", median(show) * 1000);
    std::fprintf(stderr, "  minimal Qt Wayland window %7.1f ms\n", median(peer) * 1000);
    std::fprintf(stderr, "  ratio                     %7.2f    (budget 1.5)  %s\n", ratio, ratio <= 1.5 ? "ok" : "OVER");
    const double pictureMs = median(picture) * 1000, latestMs = *std::ranges::max_element(picture) * 1000;
    std::fprintf(stderr, "  first picture after it    %7.1f ms (latest %.1f ms; budget 1000 ms)  %s\n", pictureMs,
                 latestMs, latestMs <= 1000 ? "ok" : "OVER");
    state.counters["show_ms"] = median(show) * 1000;
    state.counters["peer_ms"] = median(peer) * 1000;
    state.counters["ratio"] = ratio;
    state.counters["budget_ratio"] = 1.5;
    state.counters["picture_ms"] = pictureMs;
    state.counters["budget_picture_ms"] = 1000;
}

void BM_WaitingWatcher(benchmark::State& state)
{
    test::Sway sway;
    if (!sway.ready()) {
        state.SkipWithError(sway.error().c_str());
        return;
    }
    double share = 0;
    long residentKb = 0;
    for (auto _ : state) {
        // An hour of idle time: it only waits.
        ChildProcess watcher(watch(60), "");
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double wall = nowSeconds(), cpu = processorSeconds(watcher.pid());
        std::this_thread::sleep_for(std::chrono::seconds(10));
        share = (processorSeconds(watcher.pid()) - cpu) / (nowSeconds() - wall);
        residentKb = processStatusKb(watcher.pid(), "VmRSS");
        if (!watcher.running())
            return state.SkipWithError(("the watcher ended: " + watcher.errorOutput()).c_str());
    }
    const double mb = double(residentKb) / 1024;
    std::fprintf(stderr, "the waiting idle watcher under sway, over 10 s\n");
    std::fprintf(stderr, "  resident      %6.2f MB (budget 6 MB)  %s\n", mb, mb <= 6 ? "ok" : "OVER");
    std::fprintf(stderr, "  processor     %6.3f %% of a core (budget 0.1 %%)  %s\n", share * 100,
                 share < 0.001 ? "ok" : "OVER");
    state.counters["resident_MB"] = mb;
    state.counters["budget_MB"] = 6;
    state.counters["cpu_pct"] = share * 100;
    state.counters["budget_pct"] = 0.1;
}

BENCHMARK(BM_WaitingWatcher)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleSignalToFirstFrame)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace vistrel

int main(int argc, char** argv)
{
    if (geteuid() != 0) {
        std::fprintf(stderr, "the idle benches run sway as the user nobody: run them as root\n");
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::filesystem::remove_all(vistrel::WorkFolder("idle"));
    return 0;
}
