// Speed of the archive reader and the packer, as ratios to F (bench/common/Floor.h)
// and to the plain tools they are bounded by, measured in the same run. Budgets:
// LoadPicture at most 1.1 x decoding the same bytes with libjpeg-turbo directly;
// packing 200 camera photos (12 million pixels), each decoded as the show would before
// it is written, at most 0.8 x decoding them one after another on one core (the packer
// decodes on every core). The ratios to copying the same bytes with cp, and of packing
// them shrunk to fit 1920 x 1080 (--max-size), are printed too: what checking and
// shrinking cost the user.

#include "archive/ArchiveReader.h"
#include "bench/archive/PhotoFixture.h"
#include "bench/common/Floor.h"
#include "bench/common/WorkFolder.h"
#include "platform/raster/Picture.h"
#include "tools/pack/BundlePacker.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <jpeglib.h>
#include <map>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace vistrel {
namespace {

namespace fs = std::filesystem;

constexpr int PackedPictures = 200;
// Photos as a camera takes them (12 million pixels, 3 to 4 MB); a few, so the bytes differ.
constexpr int PackedPhotoWidth = 4000;
constexpr int PackedPhotoHeight = 3000;
constexpr std::uint32_t PackedPhotoKinds = 4;

const fs::path& workFolder()
{
    return WorkFolder("archive");
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

const std::string& ProgramFile()
{
    static const std::string path = [] {
        const fs::path program = workFolder() / "program";
        WriteFile(program, std::vector<std::uint8_t>(1 << 20, 0x90));
        fs::permissions(program, fs::perms::owner_all);
        return program.string();
    }();
    return path;
}

struct PhotoBundle {
    std::vector<std::uint8_t> jpeg;
    std::string path;
};

const PhotoBundle& BundleOfPhoto(int width, int height)
{
    static std::map<std::pair<int, int>, PhotoBundle> bundles;
    auto [it, added] = bundles.try_emplace({width, height});
    if (added) {
        PhotoBundle& bundle = it->second;
        bundle.jpeg = bench::PhotoJpeg(width, height);
        const std::string name = std::to_string(width) + "x" + std::to_string(height);
        const fs::path photo = workFolder() / (name + ".jpg");
        WriteFile(photo, bundle.jpeg);
        bundle.path = (workFolder() / (name + ".bundle")).string();
        PackBundle({bundle.path, ProgramFile(), "bench", "", "", false, {photo.string()}, {}});
    }
    return it->second;
}

void BM_LoadPicture(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    TArchiveReader reader(BundleOfPhoto(w, h).path);
    reader.Open();
    for (auto _ : state) {
        Picture picture = reader.LoadPicture(1);
        benchmark::DoNotOptimize(picture.bitmap().bits());
    }
    reportRatio(state, w, h);
}

// The reference: libjpeg-turbo decoding the same bytes from memory into rows of the
// same layout (BGR, padded to 4 bytes), in a buffer allocated per picture.
void BM_LibjpegDirect(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    const std::vector<std::uint8_t>& jpeg = BundleOfPhoto(w, h).jpeg;
    for (auto _ : state) {
        jpeg_decompress_struct info {};
        jpeg_error_mgr errors {};
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, jpeg.data(), jpeg.size());
        jpeg_read_header(&info, TRUE);
        info.out_color_space = JCS_EXT_BGR;
        jpeg_start_decompress(&info);
        const std::size_t stride = (std::size_t(info.output_width) * 3 + 3) & ~std::size_t(3);
        std::vector<std::uint8_t> pixels(stride * info.output_height);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels.data() + stride * info.output_scanline;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.data());
    }
    reportRatio(state, w, h);
}

struct PackInput {
    std::string program;
    std::vector<std::string> pictures;
    std::int64_t bytes = 0;
};

const PackInput& PicturesToPack()
{
    static const PackInput input = [] {
        PackInput made;
        made.program = ProgramFile();
        std::vector<std::vector<std::uint8_t>> photos;
        for (std::uint32_t seed = 0; seed < PackedPhotoKinds; ++seed)
            photos.push_back(bench::CameraJpeg(PackedPhotoWidth, PackedPhotoHeight, seed));
        for (int i = 0; i < PackedPictures; ++i) {
            fs::path path = workFolder() / ("photo" + std::to_string(i) + ".jpg");
            const std::vector<std::uint8_t>& photo = photos[std::size_t(i) % photos.size()];
            WriteFile(path, photo);
            made.pictures.push_back(path.string());
            made.bytes += std::int64_t(photo.size());
        }
        return made;
    }();
    return input;
}

// Packs the pictures as they are (arguments 0 x 0) or shrunk to fit the size given.
void BM_PackPhotos(benchmark::State& state)
{
    const PackInput& input = PicturesToPack();
    const std::string out = (workFolder() / "packed.bundle").string();
    PackRequest request{out, input.program, "bench", "", "", false, input.pictures, {}};
    request.store.maxWidth = int(state.range(0));
    request.store.maxHeight = int(state.range(1));
    for (auto _ : state) {
        PackBundle(request);
        state.PauseTiming();
        state.counters["MB/picture"] = double(fs::file_size(out)) / PackedPictures / (1 << 20);
        fs::remove(out);
        state.ResumeTiming();
    }
    reportRatio(state, 1920, 1080);
}

// The reference for the checking: reading and decoding the same pictures one after
// another on one core, as the show would.
void BM_DecodeSamePictures(benchmark::State& state)
{
    const PackInput& input = PicturesToPack();
    for (auto _ : state)
        for (const std::string& path : input.pictures) {
            Picture picture;
            picture.loadFromFile(path);
            benchmark::DoNotOptimize(picture.bitmap().bits());
        }
    reportRatio(state, 1920, 1080);
}

// The reference: cp copying the program and the same pictures into a folder.
void BM_CpSameBytes(benchmark::State& state)
{
    const PackInput& input = PicturesToPack();
    const fs::path target = workFolder() / "copied";
    std::vector<std::string> arguments = {"cp", input.program};
    arguments.insert(arguments.end(), input.pictures.begin(), input.pictures.end());
    arguments.push_back(target.string());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(target);
        fs::create_directories(target);
        state.ResumeTiming();
        pid_t child = 0;
        int status = 0;
        if (::posix_spawnp(&child, "cp", nullptr, nullptr, argv.data(), environ) != 0 ||
            ::waitpid(child, &status, 0) != child || status != 0) {
            state.SkipWithError("cp failed");
            break;
        }
    }
    fs::remove_all(target);
    reportRatio(state, 1920, 1080);
}

// The machine is shared: budgets compare medians of several repetitions.
void Medians(benchmark::internal::Benchmark* b)
{
    b->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
}

// Runs of many seconds each: fewer of them.
void LongMedians(benchmark::internal::Benchmark* b)
{
    b->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(3)->Iterations(1)->ReportAggregatesOnly(true);
}

void PhotoSizes(benchmark::internal::Benchmark* b)
{
    b->Args({1920, 1080})->Args({3840, 2160})->Apply(Medians);
}

BENCHMARK(BM_LoadPicture)->Apply(PhotoSizes);
BENCHMARK(BM_LibjpegDirect)->Apply(PhotoSizes);
BENCHMARK(BM_PackPhotos)->Args({0, 0})->Args({1920, 1080})->Apply(LongMedians);
BENCHMARK(BM_CpSameBytes)->Apply(LongMedians);
BENCHMARK(BM_DecodeSamePictures)->Apply(LongMedians);

// Keeps each benchmark's median real time so that the budgets can be printed as ratios at the end.
class BudgetReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                seconds_[run.run_name.str()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void printBudget(const std::string& what, const std::string& measured, const std::string& reference,
                     double budget) const
    {
        if (std::optional<double> r = ratio(measured, reference))
            std::printf("%-40s %5.2f x (budget %.2f) %s\n", what.c_str(), *r, budget, *r <= budget ? "ok" : "OVER");
    }

    void printRatio(const std::string& what, const std::string& measured, const std::string& reference) const
    {
        if (std::optional<double> r = ratio(measured, reference))
            std::printf("%-40s %5.2f x\n", what.c_str(), *r);
    }

private:
    std::optional<double> ratio(const std::string& measured, const std::string& reference) const
    {
        auto a = seconds_.find(measured), b = seconds_.find(reference);
        if (a == seconds_.end() || b == seconds_.end())
            return std::nullopt;
        return a->second / b->second;
    }

    std::map<std::string, double> seconds_;
};

} // namespace
} // namespace vistrel

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    vistrel::BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const char* size : {"1920/1080", "3840/2160"})
        reporter.printBudget(std::string("LoadPicture / libjpeg direct ") + size,
                             std::string("BM_LoadPicture/") + size + "/repeats:7/real_time",
                             std::string("BM_LibjpegDirect/") + size + "/repeats:7/real_time", 1.1);
    const std::string pack = "BM_PackPhotos/0/0/iterations:1/repeats:3/real_time";
    const std::string shrunk = "BM_PackPhotos/1920/1080/iterations:1/repeats:3/real_time";
    const std::string cp = "BM_CpSameBytes/iterations:1/repeats:3/real_time";
    reporter.printBudget("pack 200 photos / decode them on 1 core", pack,
                         "BM_DecodeSamePictures/iterations:1/repeats:3/real_time", 0.8);
    reporter.printRatio("pack 200 photos / cp", pack, cp);
    reporter.printRatio("pack 200 photos --max-size 1920x1080 / cp", shrunk, cp);
    reporter.printRatio("pack --max-size 1920x1080 / pack as they are", shrunk, pack);
    std::error_code ignored;
    std::filesystem::remove_all(vistrel::workFolder(), ignored);
    benchmark::Shutdown();
    return 0;
}
