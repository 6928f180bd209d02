// What the photo-frame settings add to a picture's load, against the plain fitted load
// in the same run, single-threaded, in this thread's CPU time (the median of kRounds
// rounds, the modes taking turns so a busy machine weighs on all alike):
// - a 12-megapixel 4:3 JPEG (quality 92) fitted to 1920 x 1080: `crop` and `blur`
//   against `letterbox`; budget: blur at most 1.10 times letterbox ("xLetterbox");
// - a caption drawn onto the loaded picture (text 2.5 % of the screen's height), in
//   milliseconds and as a share of the letterbox load, the first caption (which sets
//   up Pango and the fonts) apart;
// - portrait pairs: a 3000 x 4000 portrait's shape read from its header, which the
//   show does for each picture it looks ahead at, against the portrait's fitted load;
//   and a pair's load (both halves decoded and put together) against two such loads.

#include "bench/common/ThreadClock.h"
#include "bench/common/CameraPhoto.h"
#include "platform/text/CaptionRenderer.h"
#include "platform/raster/PictureDecoder.h"
#include "show/PictureLoad.h"
#include "tests/platform/raster/JpegTestEncoder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace vistrel {
namespace {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kRounds = 15;
constexpr double kBlurBudget = 1.10;


double timed(const std::function<void()>& run)
{
    const double start = threadSeconds();
    run();
    return threadSeconds() - start;
}

double median(std::vector<double> samples)
{
    std::nth_element(samples.begin(), samples.begin() + std::ptrdiff_t(samples.size() / 2), samples.end());
    return samples[samples.size() / 2];
}

void printPairs()
{
    const std::vector<std::uint8_t> portrait =
        test::EncodeTestJpeg(cameraPhoto(3000, 4000), test::JpegKind::Colour, 92);
    PictureLoad alone(true, kScreenWidth, kScreenHeight);
    const std::array<PictureLoad, 2> halves = alone.halves();
    std::vector<double> header, single, pair;
    for (int round = 0; round < kRounds + 1; ++round) {
        const double h = timed([&] { (void)uprightBounds(portrait); });
        const double s = timed([&] { (void)alone.decode(portrait); });
        const double p = timed([&] { (void)alone.paired(halves[0].decode(portrait), halves[1].decode(portrait)); });
        if (round > 0) {
            header.push_back(h);
            single.push_back(s);
            pair.push_back(p);
        }
    }
    std::printf("\nA 3000 x 4000 portrait (quality 92) for %d x %d, CPU ms (median of %d)\n", kScreenWidth,
                kScreenHeight, kRounds);
    std::printf("%-22s %8.3f  (%.2f %% of its load)\n", "shape from the header", 1000 * median(header),
                100 * median(header) / median(single));
    std::printf("%-22s %8.2f\n", "loaded alone", 1000 * median(single));
    std::printf("%-22s %8.2f  (%.3f x two loads alone)\n", "loaded as a pair", 1000 * median(pair),
                median(pair) / (2 * median(single)));
}

int run()
{
    const std::vector<std::uint8_t> jpeg = test::EncodeTestJpeg(cameraPhoto(4000, 3000), test::JpegKind::Colour, 92);
    const FillMode modes[] = {FillMode::Letterbox, FillMode::Crop, FillMode::Blur};
    std::vector<double> seconds[3];
    for (int round = 0; round < kRounds + 1; ++round)
        for (int m = 0; m < 3; ++m) {
            PictureLoad load(true, kScreenWidth, kScreenHeight);
            load.setFill(modes[m], 15);
            const double s = timed([&] { (void)load.decode(jpeg); });
            if (round > 0) // the first round warms the caches and the memory
                seconds[m].push_back(s);
        }
    const double letterbox = median(seconds[0]);
    std::printf("A 4000 x 3000 JPEG (quality 92) loaded for %d x %d, CPU ms (median of %d)\n", kScreenWidth,
                kScreenHeight, kRounds);
    std::printf("%-10s %8s %11s %7s\n", "fill", "ms", "xLetterbox", "budget");
    bool ok = true;
    for (int m = 0; m < 3; ++m) {
        const double ratio = median(seconds[m]) / letterbox;
        const bool budgeted = modes[m] == FillMode::Blur;
        std::printf("%-10s %8.2f %11.3f %7s", std::string(nameOf(modes[m])).c_str(), 1000 * median(seconds[m]), ratio,
                    budgeted ? "1.10" : "");
        if (budgeted) {
            std::printf("  %s", ratio <= kBlurBudget ? "ok" : "OVER");
            ok = ok && ratio <= kBlurBudget;
        }
        std::printf("\n");
    }

    PictureLoad load(true, kScreenWidth, kScreenHeight);
    Bitmap24 picture = load.decode(jpeg);
    CaptionRenderer renderer;
    const CaptionPlace place{picture.rect(), CaptionCorner::BottomLeft, kScreenHeight * 25 / 1000, {}};
    const char* text = "14 July 2021 \u00b7 46.5197\u00b0 N, 6.6323\u00b0 E \u00b7 Fireworks over the lake";
    const double first = timed([&] { renderer.draw(picture, text, place); });
    std::vector<double> caption;
    for (int round = 0; round < kRounds; ++round)
        caption.push_back(timed([&] { renderer.draw(picture, text, place); }));
    std::printf("\nA caption drawn per picture (%d px text), CPU ms\n", place.textHeight);
    std::printf("%-22s %8.2f\n", "first (sets up Pango)", 1000 * first);
    std::printf("%-22s %8.2f  (%.1f %% of the letterbox load)\n", "each later one", 1000 * median(caption),
                100 * median(caption) / letterbox);
    printPairs();
    return ok ? 0 : 1;
}

} // namespace
} // namespace vistrel

int main()
{
    return vistrel::run();
}
