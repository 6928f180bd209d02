// Photos at the size they are shown. Budgets: resampling 2250 x 1500 to 1620 x 1080 at
// most 15 ms on one core (counter "x15ms" at most 1); loading a 6000 x 4000 JPEG
// (quality 92) fitted to a 1920 x 1080 screen, so 1620 x 1080, at most 2.5 times
// libjpeg-turbo's own 1/8-scale decode of the same file, the entropy-decoding floor
// (counter "x1/8"). The natural-size crop of the same photo is shown for comparison.
// All single-threaded, in CPU time (the JPEG loads in this thread's CPU time).
// Converting a 1620 x 1080 photo with an embedded profile to sRGB (CPU time): an Adobe RGB
// profile (converted), lcms2's sRGB profile (nothing to convert).

#include "bench/common/ThreadClock.h"
#include "bench/common/CameraPhoto.h"
#include "bench/common/PatternedFrame.h"
#include "platform/raster/ColorProfile.h"
#include "platform/raster/JpegDecoder.h"
#include "platform/raster/Resampler.h"
#include "tests/platform/raster/JpegTestEncoder.h"
#include "tests/platform/raster/PictureTestEncoder.h"

#include <benchmark/benchmark.h>

#include <jpeglib.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace vistrel {
namespace {

constexpr double kResampleBudgetSeconds = 0.015;

void BM_Resample(benchmark::State& state)
{
    const int sw = int(state.range(0)), sh = int(state.range(1));
    const int w = int(state.range(2)), h = int(state.range(3));
    const Bitmap24 source = patternedFrame(sw, sh);
    const Resampler resampler(sw, sh, w, h);
    Bitmap24 target(w, h);
    for (auto _ : state) {
        resampler.resample(source, target);
        benchmark::DoNotOptimize(target.bits());
    }
    state.counters["x15ms"] = benchmark::Counter(
        kResampleBudgetSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_Resample)->Args({2250, 1500, 1620, 1080})->Args({1620, 1080, 2250, 1500})->Unit(benchmark::kMillisecond);

const std::vector<std::uint8_t>& cameraJpeg()
{
    static const std::vector<std::uint8_t> jpeg =
        test::EncodeTestJpeg(cameraPhoto(6000, 4000), test::JpegKind::Colour, 92);
    return jpeg;
}


// libjpeg-turbo by itself at 1/8 scale: nearly all of it is entropy decoding.
void decodeAtAnEighth(const std::vector<std::uint8_t>& jpeg, std::vector<std::uint8_t>& pixels)
{
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = 1;
    cinfo.scale_denom = 8;
    cinfo.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    pixels.resize(std::size_t(cinfo.output_width) * cinfo.output_height * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels.data() + std::size_t(cinfo.output_scanline) * cinfo.output_width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
}

double median(std::vector<double> samples)
{
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

// Times `load` against the yardstick, the two in turns so that both see the same
// machine: "x1/8" is the ratio of their medians, the time shown the load's.
template <typename Load>
void measureAgainstAnEighth(benchmark::State& state, Load&& load)
{
    const std::vector<std::uint8_t>& jpeg = cameraJpeg();
    std::vector<std::uint8_t> pixels;
    std::vector<double> eighths, loads;
    for (auto _ : state) {
        const double start = threadSeconds();
        decodeAtAnEighth(jpeg, pixels);
        benchmark::DoNotOptimize(pixels.data());
        const double middle = threadSeconds();
        Bitmap24 loaded = load(jpeg);
        benchmark::DoNotOptimize(loaded.bits());
        const double end = threadSeconds();
        eighths.push_back(middle - start);
        loads.push_back(end - middle);
        state.SetIterationTime(end - middle);
    }
    state.counters["x1/8"] = median(loads) / median(eighths);
}

void BM_LoadPhotoFitted(benchmark::State& state)
{
    measureAgainstAnEighth(state, [](const auto& jpeg) { return decodeJpegFitted(jpeg, 1620, 1080); });
}

void BM_LoadPhotoCroppedAtNaturalSize(benchmark::State& state)
{
    const Rect centre{(6000 - 1920) / 2, (4000 - 1080) / 2, (6000 + 1920) / 2, (4000 + 1080) / 2};
    measureAgainstAnEighth(state, [&](const auto& jpeg) { return decodeJpegCrop(jpeg, centre); });
}

void BM_ConvertToSrgb(benchmark::State& state)
{
    const std::vector<std::uint8_t> profile = state.range(0) ? test::SrgbProfile() : test::AdobeRgbProfile();
    const Bitmap24 photo = patternedFrame(1620, 1080);
    Bitmap24 converted = photo.clone();
    for (auto _ : state) {
        convertToSrgb(converted, profile);
        benchmark::DoNotOptimize(converted.bits());
    }
    state.SetLabel(state.range(0) ? "sRGB profile" : "Adobe RGB profile");
}

BENCHMARK(BM_ConvertToSrgb)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPhotoFitted)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPhotoCroppedAtNaturalSize)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
} // namespace
} // namespace vistrel

BENCHMARK_MAIN();
