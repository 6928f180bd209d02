// The show's budgets, measured on Xvfb servers of the benchmark's own:
// - start of the program to its first frame on the screen (desktop capture included),
//   1920 x 1080 archive picture;
// - resident memory of a 3840 x 2160 show against the frame buffers it must hold;
// - frame pacing at 1920 x 1080 with Delay 20, per style, in this process.
#include "bench/common/Floor.h"
#include "platform/raster/Picture.h"
#include "platform/ui/Application.h"
#include "show/TMainForm.h"
#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/XServer.h"

#include <QElapsedTimer>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace vistrel {
namespace {

namespace fs = std::filesystem;
using test::ChildProcess;
using test::XServer;

const char* const kPhotos[] = {
    "/usr/share/backgrounds/mate/nature/Aqua.jpg",
    "/usr/share/backgrounds/mate/nature/Dune.jpg",
    "/usr/share/backgrounds/mate/nature/Garden.jpg",
    "/usr/share/backgrounds/mate/nature/Storm.jpg",
};

fs::path workDir()
{
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("vistrel-bench-show-" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// A bundle of the photos scaled to exactly width x height, with its settings file.
std::string makeBundle(const std::string& name, int width, int height, const std::string& settings)
{
    const fs::path dir = workDir() / name;
    fs::create_directories(dir);
    std::vector<std::string> pack{VISTREL_PACK, "-o", (dir / "show.scr").string(), "--program",
                                  VISTREL_PROGRAM};
    const std::string size = std::to_string(width) + "x" + std::to_string(height) + "!";
    for (int i = 0; i < 4; ++i) {
        const std::string out = (dir / ("p" + std::to_string(i) + ".jpg")).string();
        if (!fs::exists(out))
            test::runTool({"convert", kPhotos[i], "-resize", size, "-quality", "90", out});
        pack.push_back(out);
    }
    test::runTool(pack);
    std::ofstream(dir / "show.ini") << "[Setup]\n" << settings;
    return (dir / "show.scr").string();
}

Bitmap24 decode(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return DecodeJpeg(bytes);
}

double nowSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Start to first frame: the first transition has Step 100, so its first frame is the
// whole of record 1, centred; the clock stops when the screen's middle shows it.
void BM_StartToFirstFrame(benchmark::State& state)
{
    XServer x(1920, 1080);
    const std::string bundle = makeBundle("first", 1920, 1080, "TxStep=100\nTxTimer=600000\n");
    const Bitmap24 first = decode((fs::path(bundle).parent_path() / "p0.jpg").string());
    // A patch in the middle of record 1 (p0.jpg), which fills the screen exactly.
    std::vector<std::uint32_t> expected;
    for (int y = 500; y < 516; ++y)
        for (int x0 = 900; x0 < 916; ++x0)
            expected.push_back(first.pixel(x0, y).toXrgb());
    for (auto _ : state) {
        const double start = nowSeconds();
        ChildProcess show({bundle, "/s"}, x.name());
        // Polled every 2 ms: the clock must not wait for a coarse poll.
        bool shown = false;
        while (!shown && nowSeconds() - start < 20) {
            shown = x.grab(0, 900, 500, 16, 16) == expected;
            if (!shown)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        state.SetIterationTime(nowSeconds() - start);
        if (!shown)
            state.SkipWithError("the first picture never appeared");
    }
    state.counters["F_ms"] = floorSeconds(1920, 1080) * 1000;
}

long residentPeakKb(int pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// Resident memory of a running 3840 x 2160 show after several transitions, against
// the frame buffers: Screen, OldPic, NewPic, Picture, BgPicture (24-bit), the paint
// buffer and the window's backing store (32-bit).
void BM_ResidentMemory4K(benchmark::State& state)
{
    constexpr int w = 3840, h = 2160;
    XServer x(w, h);
    const std::string bundle = makeBundle("uhd", w, h, "TxTimer=300\n");
    long peakKb = 0;
    for (auto _ : state) {
        ChildProcess show({bundle, "/s"}, x.name());
        std::this_thread::sleep_for(std::chrono::seconds(10));
        peakKb = std::max(peakKb, residentPeakKb(show.pid()));
        if (!show.running())
            state.SkipWithError("the show ended early");
    }
    const double frame24 = double(Bitmap24::strideFor(w)) * h;
    const double frame32 = 4.0 * w * h;
    const double buffersMb = (5 * frame24 + 2 * frame32) / (1 << 20);
    state.counters["peak_MB"] = double(peakKb) / 1024;
    state.counters["buffers_MB"] = buffersMb;
    state.counters["over_buffers_MB"] = double(peakKb) / 1024 - buffersMb;
}

// Frame pacing: one show window in this process steps through styles 1..127, one
// transition each at Step 4 and Delay 20; each frame's cost (composition and paint)
// and the interval between frames are taken from the component's events.
void BM_FramePacing(benchmark::State& state)
{
    const std::string bundle = makeBundle(
        "pacing", 1920, 1080, "TxRandomStyle=0\nTxStyle=0\nTxStep=4\nTxDelay=20\nTxTimer=1\nUseBkBmp=0\n");
    struct Frames {
        std::vector<double> starts;
        std::vector<double> costs;
    };
    std::map<int, Frames> byStyle;
    for (auto _ : state) {
        byStyle.clear();
        TMainForm form(ShowFiles{bundle, (fs::path(bundle).parent_path() / "show.ini").string()});
        TPicShow& show = form.PicShow();
        double frameStart = 0;
        show.OnBeforeNewFrame = [&](TCustomPicShow&, const Bitmap24&, Bitmap24&) { frameStart = nowSeconds(); };
        show.OnProgress = [&](TCustomPicShow& sender) {
            Frames& f = byStyle[sender.Style()];
            f.starts.push_back(frameStart);
            f.costs.push_back(nowSeconds() - frameStart);
        };
        form.showOnScreen();
        QElapsedTimer clock;
        clock.start();
        while (!(byStyle.count(127) && !show.Busy()) && clock.elapsed() < 300000) {
            Application::processMessages();
            QThread::msleep(1);
        }
        form.close();
    }
    int paced = 0, slow = 0, offBudget = 0;
    double worst = 0;
    std::fprintf(stderr, "style  frames  cost_ms  interval_ms\n");
    for (const auto& [style, f] : byStyle) {
        if (f.starts.size() < 3)
            continue;
        double cost = 0;
        for (double c : f.costs)
            cost += c;
        cost = cost * 1000 / double(f.costs.size());
        const double interval = (f.starts.back() - f.starts.front()) * 1000 / double(f.starts.size() - 1);
        std::fprintf(stderr, "%5d  %6zu  %7.2f  %11.2f\n", style, f.starts.size(), cost, interval);
        if (cost >= 15) {
            ++slow;
            continue;
        }
        ++paced;
        const double deviation = std::abs(interval - 20) / 20;
        worst = std::max(worst, deviation);
        offBudget += deviation > 0.10;
    }
    state.counters["styles_paced"] = paced;
    state.counters["styles_over_15ms"] = slow;
    state.counters["styles_off_10pct"] = offBudget;
    state.counters["worst_deviation_pct"] = worst * 100;
    state.counters["F_ms"] = floorSeconds(1920, 1080) * 1000;
}

BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResidentMemory4K)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_FramePacing)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace vistrel

int main(int argc, char** argv)
{
    // The in-process show of the pacing benchmark runs on a server of its own.
    vistrel::test::XServer x(1920, 1080);
    setenv("DISPLAY", x.name().c_str(), 1);
    unsetenv("QT_QPA_PLATFORM");
    vistrel::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::filesystem::remove_all(vistrel::workDir());
    return 0;
}
