// The show over camera photos at 1920 x 1080 with TxTimer 300, TxStep 4, TxDelay 20 and
// random styles, from a folder of photos made here (3:2, baseline JPEG, quality 92).
// Budgets:
// - the show over 12, 24 and 48-megapixel photos with AutoSize on costs at most 1.35
//   times the CPU time of the same show with every decode forced to 1/8 scale
//   (VISTREL_BENCH_EIGHTH_SCALE, the floor of decoding the files), runs taking turns;
// - the program's show (`/s` on a virtual X server of the bench's own, for kShowSeconds)
//   over 24-megapixel photos holds at most 1.3 times the peak resident memory of the
//   same photos at 1620 x 1080 ("xPeak"), with AutoSize on and off; 12 and 48
//   megapixels are printed beside them, and the CPU time against the 1620 x 1080 show
//   ("xCPU") for information (the floor above is the CPU budget). The figures are the
//   show process's own (/proc: its threads' CPU time, VmHWM), read just before it is
//   ended, the median of kShowRuns runs;
// - frames keep their pace while a 48-megapixel photo decodes beside them: in this
//   process, the component on the plain thread services painting into a buffer that
//   stands for the window, the mean frame interval at most 1.1 times the one without
//   decoding (the 95th percentile and the longest interval printed beside).

#include "bench/common/CameraPhoto.h"
#include "bench/common/ProcessFigures.h"
#include "bench/common/WorkFolder.h"
#include "picshow/PicShow.h"
#include "picshow/PicShowHost.h"
#include "picshow/PlainThreads.h"
#include "platform/raster/Resampler.h"
#include "show/PictureLoad.h"
#include "show/StyleSequence.h"
#include "tests/common/TestFiles.h"
#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/XServer.h"
#include "tests/platform/raster/JpegTestEncoder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace vistrel {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kShowSeconds = 12;
constexpr int kShowRuns = 3;
constexpr int kPhotosPerSet = 3;
constexpr double kPeakBudget = 1.3;
constexpr double kFloorBudget = 1.35;
constexpr double kPacingBudget = 1.1;
constexpr int kPacedTransitions = 4;
constexpr int kPacingRounds = 4;

double milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// A window without a display: what the component invalidates is painted when the loop
// asks, into a buffer standing for the window's backing store.
class HeadlessWindow : private PicShowHost {
public:
    HeadlessWindow() : show_(*this), window_(kScreenWidth, kScreenHeight)
    {
        show_.SetAlign(alClient);
        show_.SetBounds(0, 0, kScreenWidth, kScreenHeight);
    }

    TCustomPicShow& picShow() { return show_; }
    bool paintPending() const { return !pending_.empty(); }
    void paint() { updateNow(); }

private:
    void invalidate(const Rect& area) override { pending_.push_back(area); }
    void updateNow() override
    {
        if (pending_.empty())
            return;
        const std::vector<Rect> areas = std::move(pending_);
        pending_.clear();
        show_.WMPaint(areas);
    }
    void present(const BitmapXrgb& buffer, std::span<const Rect> areas) override
    {
        for (const Rect& area : areas)
            for (int y = std::max(area.top, 0); y < std::min(area.bottom, kScreenHeight); ++y) {
                const int left = std::max(area.left, 0), right = std::min(area.right, kScreenWidth);
                if (right > left)
                    std::memcpy(window_.row(y) + left, buffer.row(y) + left, sizeof(std::uint32_t) * (right - left));
            }
    }
    void boundsChanged(const Rect&) override {}
    void reportFailure(const std::string& message) override { std::fprintf(stderr, "%s\n", message.c_str()); }
    ThreadServices& threads() override { return PlainThreads::instance(); }

    TPicShow show_;
    BitmapXrgb window_;
    std::vector<Rect> pending_;
};

struct PhotoSet {
    const char* name;
    int width, height;
};

constexpr PhotoSet kSmall{"1620 x 1080", 1620, 1080};
constexpr PhotoSet kCameras[] = {{"12 MP", 4242, 2828}, {"24 MP", 6000, 4000}, {"48 MP", 8484, 5656}};

const fs::path& workDir()
{
    return WorkFolder("photo-show");
}

// The set's photos in a folder of their own: the camera photos at the set's size, or
// the 24-megapixel ones resampled to it.
fs::path makePhotos(const PhotoSet& set)
{
    const fs::path folder = workDir() / (std::to_string(set.width) + "x" + std::to_string(set.height));
    fs::create_directories(folder);
    for (int i = 0; i < kPhotosPerSet; ++i) {
        const std::uint32_t seed = std::uint32_t(i + 1);
        Bitmap24 photo = set.width == kSmall.width ? resampled(cameraPhoto(6000, 4000, seed), set.width, set.height)
                                                    : cameraPhoto(set.width, set.height, seed);
        test::WriteBytes((folder / ("p" + std::to_string(i) + ".jpg")).string(),
                         test::EncodeTestJpeg(photo, test::JpegKind::Colour, 92));
    }
    return folder;
}

// The program with an archive of one small picture appended (it has to carry one), in a
// folder where its settings file goes.
std::string makeBundle()
{
    const fs::path tiny = workDir() / "tiny.jpg";
    test::WriteBytes(tiny.string(), test::MakeJpeg(16, 16));
    const std::string bundle = (workDir() / "show.scr").string();
    test::runTool({VISTREL_PACK, "-o", bundle, "--program", VISTREL_PROGRAM, tiny.string()});
    return bundle;
}

struct ShowFigures {
    double cpu = 0;
    double peakMegabytes = 0;
};

ShowFigures measureShowOnce(const test::XServer& x, const std::string& bundle, const fs::path& photos, bool autoSize)
{
    std::ofstream(fs::path(bundle).parent_path() / "show.ini")
        << "[Setup]\nUseDirPic=1\nDirPic=" << photos.string() << "\nAutoSize=" << (autoSize ? 1 : 0)
        << "\nTxTimer=300\nTxStep=4\nTxDelay=20\nTxRandomStyle=1\nUseBkBmp=0\n";
    test::ChildProcess show({bundle, "/s"}, x.name());
    std::this_thread::sleep_for(std::chrono::seconds(kShowSeconds));
    if (!show.running()) {
        std::fprintf(stderr, "the show over %s ended early: %s\n", photos.c_str(), show.errorOutput().c_str());
        std::exit(1);
    }
    return {processorSeconds(show.pid()), double(processStatusKb(show.pid(), "VmHWM")) / 1024};
}

double median(std::vector<double> samples)
{
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

const char* verdict(double ratio, double budget)
{
    return ratio <= budget ? "ok" : "OVER";
}

// The median of kShowRuns runs of each figure: a busy machine makes single runs vary.
ShowFigures measureShow(const test::XServer& x, const std::string& bundle, const fs::path& photos, bool autoSize)
{
    std::vector<double> cpu, peak;
    for (int run = 0; run < kShowRuns; ++run) {
        const ShowFigures figures = measureShowOnce(x, bundle, photos, autoSize);
        cpu.push_back(figures.cpu);
        peak.push_back(figures.peakMegabytes);
    }
    return {median(cpu), median(peak)};
}

// The show over each camera set with AutoSize on against the same show with every
// decode forced to 1/8 scale (the floor any decoder of the files pays), runs taking
// turns; each the median of kShowRuns.
void floorBudget(const std::vector<fs::path>& cameras, const test::XServer& x, const std::string& bundle)
{
    std::printf("\nThe show with AutoSize on against its floor, every decode at 1/8 scale (CPU s)\n");
    std::printf("%-12s %7s %7s %6s\n", "photos", "real", "floor", "xFloor");
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        std::vector<double> real, floor;
        for (int run = 0; run < kShowRuns; ++run) {
            real.push_back(measureShowOnce(x, bundle, cameras[i], true).cpu);
            ::setenv("VISTREL_BENCH_EIGHTH_SCALE", "1", 1);
            floor.push_back(measureShowOnce(x, bundle, cameras[i], true).cpu);
            ::unsetenv("VISTREL_BENCH_EIGHTH_SCALE");
        }
        const double ratio = median(real) / median(floor);
        std::printf("%-12s %7.2f %7.2f %6.2f %s (budget %.2f)\n", kCameras[i].name, median(real), median(floor), ratio,
                    verdict(ratio, kFloorBudget), kFloorBudget);
    }
}

void showBudgets()
{
    const fs::path small = makePhotos(kSmall);
    std::vector<fs::path> cameras;
    for (const PhotoSet& set : kCameras)
        cameras.push_back(makePhotos(set));
    const std::string bundle = makeBundle();
    const test::XServer x(kScreenWidth, kScreenHeight);
    std::printf("The show at %d x %d for %d s over %d photos (CPU s, peak MB)\n", kScreenWidth, kScreenHeight,
                kShowSeconds, kPhotosPerSet);
    std::printf("%-12s %-8s %7s %6s %8s %6s\n", "photos", "AutoSize", "CPU", "xCPU", "peak", "xPeak");
    for (const bool autoSize : {true, false}) {
        const ShowFigures base = measureShow(x, bundle, small, autoSize);
        std::printf("%-12s %-8s %7.2f %6s %8.1f\n", kSmall.name, autoSize ? "on" : "off", base.cpu, "",
                    base.peakMegabytes);
        for (std::size_t i = 0; i < cameras.size(); ++i) {
            const ShowFigures f = measureShow(x, bundle, cameras[i], autoSize);
            const double xCpu = f.cpu / base.cpu, xPeak = f.peakMegabytes / base.peakMegabytes;
            std::string budget;
            if (kCameras[i].width == 6000)
                budget = std::string("peak ") + verdict(xPeak, kPeakBudget);
            std::printf("%-12s %-8s %7.2f %6.2f %8.1f %6.2f %s\n", kCameras[i].name, autoSize ? "on" : "off", f.cpu,
                        xCpu, f.peakMegabytes, xPeak, budget.c_str());
        }
    }
    floorBudget(cameras, x, bundle);
}

struct Pacing {
    double mean = 0, p95 = 0, longest = 0;
};

Pacing pacingOf(std::vector<double> intervals)
{
    std::sort(intervals.begin(), intervals.end());
    Pacing pacing;
    for (double interval : intervals)
        pacing.mean += interval / double(intervals.size());
    pacing.p95 = intervals[intervals.size() * 95 / 100];
    pacing.longest = intervals.back();
    return pacing;
}

// Whole transitions at Delay 20 and Step 4 with random styles onto a fitted photo, while
// `beside` (if set) runs on a thread of its own at the priority the show decodes at; the
// intervals between their frames are added to `intervals`.
void paceFrames(HeadlessWindow& window, const Picture& picture, const std::function<void()>& beside,
                std::vector<double>& intervals)
{
    std::atomic<bool> stop = false;
    std::thread decoding;
    if (beside)
        decoding = std::thread([&] {
            PlainThreads::instance().setCurrentThreadPriority(tpIdle);
            while (!stop)
                beside();
        });
    TCustomPicShow& show = window.picShow();
    Random random(5);
    show.SetRandom(random);
    StyleSequence styles(true, true, 0);
    show.SetPicture(&picture);
    Clock::time_point last;
    show.OnProgress = [&](TCustomPicShow&) {
        const Clock::time_point now = Clock::now();
        if (last != Clock::time_point())
            intervals.push_back(milliseconds(now - last));
        last = now;
    };
    for (int i = 0; i < kPacedTransitions; ++i) {
        if (const std::optional<std::uint8_t> style = styles.next(random))
            show.SetStyle(*style);
        last = {};
        show.Execute();
        while (show.Busy()) {
            PlainThreads::instance().waitServing([&] { return window.paintPending() || !show.Busy(); });
            window.paint();
        }
    }
    show.OnProgress = nullptr;
    stop = true;
    if (decoding.joinable())
        decoding.join();
}

void pacingBudget()
{
    const std::vector<std::uint8_t> camera =
        test::EncodeTestJpeg(cameraPhoto(kCameras[2].width, kCameras[2].height), test::JpegKind::Colour, 92);
    HeadlessWindow window;
    TCustomPicShow& show = window.picShow();
    show.SetStretch(true);
    show.SetDelay(20);
    show.SetStep(4);
    Picture picture;
    picture.setBitmap(PictureLoad(true, kScreenWidth, kScreenHeight).decode(camera));
    // In turns, so that both see the machine as it is at the time.
    std::vector<double> alone, beside;
    for (int round = 0; round < kPacingRounds; ++round) {
        paceFrames(window, picture, {}, alone);
        paceFrames(window, picture, [&] { PictureLoad(true, kScreenWidth, kScreenHeight).decode(camera); }, beside);
    }
    const Pacing without = pacingOf(alone), with = pacingOf(beside);
    std::printf("\nFrame interval at Delay 20 over %d transitions each (ms: mean, 95th percentile, longest)\n",
                kPacingRounds * kPacedTransitions);
    std::printf("%-30s %6.1f %6.1f %6.1f\n", "alone", without.mean, without.p95, without.longest);
    std::printf("%-30s %6.1f %6.1f %6.1f  x%.2f %s\n", "48 MP photos decoding beside", with.mean, with.p95,
                with.longest, with.mean / without.mean, verdict(with.mean / without.mean, kPacingBudget));
}

} // namespace
} // namespace vistrel

int main()
{
    vistrel::showBudgets();
    vistrel::pacingBudget();
    std::error_code ignored;
    std::filesystem::remove_all(vistrel::workDir(), ignored);
    return 0;
}
