// The show's budgets, measured on Xvfb servers of the benchmark's own:
// - start of the program to its first frame on the screen (desktop capture included),
//   1920 x 1080 archive picture;
// - resident memory of a 3840 x 2160 show against the frame buffers it must hold;
// - frame pacing at 1920 x 1080 with Delay 20, per style, in this process;
// - a soak of thousands of transitions in a small window, in archive and folder mode
//   with a damaged picture among the slides: resident memory growth, descriptors and
//   threads left behind, and the processor time taken while the show waits.
#include "bench/common/Floor.h"
#include "bench/common/ProcessFigures.h"
#include "bench/common/WorkFolder.h"
#include "bench/show/PhotoBundle.h"
#include "platform/raster/Picture.h"
#include "platform/ui/Application.h"
#include "show/qt/TMainForm.h"
#include "tests/e2e/DamagedBundle.h"
#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/XServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace vistrel {
namespace {

namespace fs = std::filesystem;
using test::ChildProcess;
using test::XServer;

const fs::path& workDir()
{
    return WorkFolder("show");
}

// A bundle of the demo photos scaled to exactly width x height, with its settings file.
std::string makeBundle(const std::string& name, int width, int height, const std::string& settings)
{
    return bench::MakePhotoBundle(workDir() / name, width, height, settings);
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
        peakKb = std::max(peakKb, processStatusKb(show.pid(), "VmHWM"));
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

// What the process holds at one moment: resident memory, what its descriptors lead to
// and the names of its threads.
struct ProcessUse {
    double residentMb = 0;
    std::multiset<std::string> descriptors;
    std::multiset<std::string> threads;
};

ProcessUse processUse()
{
    ProcessUse use;
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    use.residentMb = double(resident) * double(sysconf(_SC_PAGESIZE)) / (1 << 20);
    std::error_code error;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd"))
        use.descriptors.insert(fs::read_symlink(fd.path(), error).string());
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        use.threads.insert(name);
    }
    return use;
}

// What `after` holds beyond `before`, printed under `what`; returns how many.
int leftBehind(const std::multiset<std::string>& before, const std::multiset<std::string>& after, const char* what)
{
    std::vector<std::string> extra;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(extra));
    for (const std::string& item : extra)
        std::fprintf(stderr, "  %s left behind: %s\n", what, item.c_str());
    return int(extra.size());
}

double cpuSeconds()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) + double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// Presses OK on each message box as soon as it shows (the damaged picture's reports),
// from the box's own event loop: nothing polls.
class BoxCloser : public QObject {
public:
    BoxCloser() { qApp->installEventFilter(this); }
    ~BoxCloser() override { qApp->removeEventFilter(this); }
    int closed = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                ++closed;
                QTimer::singleShot(0, box, [box] { box->accept(); });
            }
        return false;
    }
};

// The event loop of this process until `ms` have passed: it sleeps between events.
void serveFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A small show window of the bundle and the settings beside it, counting its transitions.
class SoakShow {
public:
    explicit SoakShow(const std::string& bundle)
        : form_(ShowFiles{bundle, (fs::path(bundle).parent_path() / "show.ini").string()})
    {
        form_.setGeometry(0, 0, 192, 108);
        TPicShow& show = form_.PicShow();
        show.OnComplete = [this, original = show.OnComplete](TCustomPicShow& sender) {
            if (++completed_ >= target_)
                loop_.quit();
            original(sender);
        };
        deadline_.setSingleShot(true);
        QObject::connect(&deadline_, &QTimer::timeout, &loop_, &QEventLoop::quit);
        form_.showOnScreen();
    }
    ~SoakShow() { form_.close(); }

    // Returns once `count` more transitions have ended; false when they took too long.
    bool run(int count)
    {
        target_ = completed_ + count;
        deadline_.start(300000);
        loop_.exec();
        return completed_ >= target_;
    }

private:
    TMainForm form_;
    QEventLoop loop_;
    QTimer deadline_;
    int completed_ = 0;
    int target_ = 0;
};

constexpr int kSoakSlides = 24;

// The soak's slides: the photos at the window's size, each rolled a little so that all
// differ; slide 7 is damaged in the bundle and replaced by garbage in the folder.
fs::path makeSoakFiles()
{
    const fs::path dir = workDir() / "soak";
    fs::create_directories(dir / "folder");
    std::vector<std::string> pack{VISTREL_PACK, "-o", (dir / "show.scr").string(), "--program", VISTREL_PROGRAM};
    for (int i = 0; i < kSoakSlides; ++i) {
        const std::string out = (dir / "folder" / ("s" + std::to_string(i) + ".jpg")).string();
        test::runTool({"convert", bench::kDemoPhotos[i % 4], "-resize", "192x108!", "-roll", "+" + std::to_string(i * 7) + "+0",
                       "-quality", "90", out});
        pack.push_back(out);
    }
    test::runTool(pack);
    const std::string damaged = (dir / "folder" / "s7.jpg").string();
    test::DamagePackedPicture((dir / "show.scr").string(), damaged);
    std::ofstream(damaged) << "not a picture any more";
    return dir;
}

// Thousands of transitions at full speed in archive mode and in folder mode. Memory is
// taken after a warm-up and again after 10 000 transitions; descriptors and threads
// before the window is made and after it is gone; the processor time over a wait of the
// timer between two transitions.
void BM_Soak(benchmark::State& state)
{
    constexpr int kWarmUp = 1000, kTransitions = 10000;
    const fs::path dir = makeSoakFiles();
    const std::string fast = "TxRandomStyle=1\nTxStep=100\nTxDelay=1\nTxTimer=1\nUseBkBmp=0\n";
    const std::string modes[] = {fast, fast + "UseDirPic=1\nDirPic=" + (dir / "folder").string() + "\n"};
    const std::string bundle = (dir / "show.scr").string();
    const fs::path start = fs::current_path();
    BoxCloser boxes;
    double worstGrowthMb = 0, idleShare = 0;
    int leakedDescriptors = 0, leakedThreads = 0;
    for (auto _ : state) {
        for (const std::string& mode : modes) {
            std::ofstream(dir / "show.ini") << "[Setup]\n" << mode;
            { SoakShow(bundle).run(20); } // Qt's own threads and connections come up once
            const ProcessUse before = processUse();
            {
                SoakShow show(bundle);
                if (!show.run(kWarmUp))
                    state.SkipWithError("the warm-up did not finish");
                const ProcessUse warm = processUse();
                if (!show.run(kTransitions))
                    state.SkipWithError("the soak did not finish");
                worstGrowthMb = std::max(worstGrowthMb, processUse().residentMb - warm.residentMb);
            }
            serveFor(200); // the last worker thread ends
            const ProcessUse after = processUse();
            leakedDescriptors += leftBehind(before.descriptors, after.descriptors, "descriptor");
            leakedThreads += leftBehind(before.threads, after.threads, "thread");
            fs::current_path(start);
        }
        // The wait between two transitions: a long timer, measured after the first ends.
        std::ofstream(dir / "show.ini") << "[Setup]\nTxStep=50\nTxDelay=1\nTxTimer=3000\nUseBkBmp=0\n";
        SoakShow show(bundle);
        show.run(1);
        const double cpu = cpuSeconds();
        const double wall = nowSeconds();
        serveFor(2000);
        idleShare = (cpuSeconds() - cpu) / (nowSeconds() - wall);
    }
    std::fprintf(stderr, "soak: %d transitions per mode after %d to warm up, %d message boxes\n", kTransitions,
                 kWarmUp, boxes.closed);
    std::fprintf(stderr, "  resident growth   %6.2f MB   (budget 2 MB)\n", worstGrowthMb);
    std::fprintf(stderr, "  descriptors left  %6d      (budget 0)\n", leakedDescriptors);
    std::fprintf(stderr, "  threads left      %6d      (budget 0)\n", leakedThreads);
    std::fprintf(stderr, "  idle processor    %6.2f %%   (budget 1 %% of a core)\n", idleShare * 100);
    state.counters["rss_growth_MB"] = worstGrowthMb;
    state.counters["rss_budget_MB"] = 2;
    state.counters["fds_left"] = leakedDescriptors;
    state.counters["threads_left"] = leakedThreads;
    state.counters["idle_cpu_pct"] = idleShare * 100;
    state.counters["idle_budget_pct"] = 1;
}

BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResidentMemory4K)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_FramePacing)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Soak)->Iterations(1)->Unit(benchmark::kSecond);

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
