// Frame cost of a style against the nearest transition of ffmpeg's xfade filter, one
// thread each, at 1920 x 1080 and 3840 x 2160. ffmpeg blends two raw stills, each
// decoded once and looped, over a run of frames; the same pipeline with the transition
// moved past the end (so xfade only passes the first input on) is subtracted, which
// leaves the transition's own CPU time per frame. Ours is the thread CPU time of
// ComposeFrame over a transition's sweep of progress values, measured twice: from
// memory, the sweep played on enough sets of bitmaps at once to leave the cache; and in
// the cache, on one set, as xfade's looped stills and reused output are. Runs of the
// four interleave; each figure is the median of five. Prints each pair's speed-ups
// (xfade's time over ours) and the worst per size; the aim is at least 6.
// Optional arguments: style numbers, to measure only their pairs.

#include "bench/common/FrameSets.h"
#include "bench/common/Median.h"
#include "bench/common/PatternedFrame.h"
#include "bench/common/WorkFolder.h"
#include "bench/picshow/TimedStyleFrame.h"
#include "platform/raster/Random.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vistrel {
namespace {

struct FrameSize {
    int w, h;
    int ffmpegFrames; // enough that the transition outweighs the noise of the subtraction
};
constexpr std::array<FrameSize, 2> kSizes{{{1920, 1080, 100}, {3840, 2160, 24}}};
constexpr int kRuns = 5;
// The frames of a transition at the show's Step 4, the last (a copy of NewPic) left out.
constexpr std::array<int, 24> kSweep{4,  8,  12, 16, 20, 24, 28, 32, 36, 40, 44, 48,
                                     52, 56, 60, 64, 68, 72, 76, 80, 84, 88, 92, 96};

struct Pair {
    int style;
    const char* transition;
};
constexpr std::array<Pair, 11> kPairs{{{5, "wipeleft"},
                                        {4, "slideright"},
                                        {10, "squeezeh"},
                                        {51, "zoomin"},
                                        {53, "rectcrop"},
                                        {60, "hlslice"},
                                        {84, "circleopen"},
                                        {110, "diagtl"},
                                        {116, "radial"},
                                        {118, "fade"},
                                        {127, "dissolve"}}};



// A still as ffmpeg's rgb24 reads it: rows packed without padding.
void writeRawStill(const std::filesystem::path& path, const Bitmap24& still)
{
    std::ofstream out(path, std::ios::binary);
    for (int y = 0; y < still.height(); ++y)
        out.write(reinterpret_cast<const char*>(still.row(y)), std::streamsize(3) * still.width());
}

// The CPU time (user and system) of one ffmpeg run, or -1 when it fails. Spawned, not
// forked: a fork would leave every page of our frames copy-on-write, and our next frames
// would pay a fault per page.
double ffmpegSeconds(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = ::posix_spawnp(&child, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    struct rusage usage {};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + 1e-6 * double(t.tv_usec); };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::vector<std::string> ffmpegArgs(const std::filesystem::path& folder, FrameSize size, const char* transition,
                                    bool withTransition)
{
    const std::string dimensions = std::to_string(size.w) + "x" + std::to_string(size.h);
    const std::string duration = std::to_string(size.ffmpegFrames / 25.0);
    const std::string offset = withTransition ? "0" : "1000";
    std::vector<std::string> args{"ffmpeg", "-hide_banner", "-nostdin", "-threads", "1", "-filter_threads", "1"};
    for (const char* still : {"old.rgb", "new.rgb"})
        for (const std::string& arg : {std::string("-f"), std::string("rawvideo"), std::string("-pix_fmt"),
                                       std::string("rgb24"), std::string("-video_size"), dimensions,
                                       std::string("-framerate"), std::string("25"), std::string("-i"),
                                       (folder / still).string()})
            args.push_back(arg);
    args.insert(args.end(),
                {"-filter_complex",
                 "[0]format=gbrp,loop=loop=-1:size=1[a];[1]format=gbrp,loop=loop=-1:size=1[b];[a][b]xfade=transition="
                     + std::string(transition) + ":duration=" + duration + ":offset=" + offset,
                 "-frames:v", std::to_string(size.ffmpegFrames), "-f", "null", "-"});
    return args;
}



// Our mean thread CPU time per frame: every set plays the sweep as one transition, each
// frame told what the set's last one drew over OldPic, as the component tells it. The
// sets' frames interleave, so that each is timed from memory.
double ourSeconds(std::vector<std::unique_ptr<FrameSet>>& sets, int style, Random& random)
{
    std::vector<std::optional<Region>> differsFromOldPic(sets.size());
    double total = 0;
    for (int progress : kSweep)
        for (std::size_t i = 0; i < sets.size(); ++i) {
            Region drawnOver;
            total += timeStyleFrame(*sets[i], style, progress, random,
                                    differsFromOldPic[i] ? &*differsFromOldPic[i] : nullptr, &drawnOver)
                         .cpu;
            differsFromOldPic[i] = std::move(drawnOver);
        }
    return total / double(kSweep.size() * sets.size());
}

// The lowest speed-up of a size and its style.
class Worst {
public:
    void add(int style, double speedUp)
    {
        if (style_ == 0 || speedUp < speedUp_) {
            style_ = style;
            speedUp_ = speedUp;
        }
    }
    void print(FrameSize size, const char* how) const
    {
        if (style_ != 0)
            std::printf("Worst at %dx%d, ours %s: style %d, %.1fx (aim: at least 6x)%s\n", size.w, size.h, how,
                        style_, speedUp_, speedUp_ < 6 ? "  BELOW AIM" : "");
    }

private:
    int style_ = 0;
    double speedUp_ = 0;
};

std::string ffmpegVersion()
{
    FILE* pipe = ::popen("ffmpeg -version 2>/dev/null", "r");
    if (!pipe)
        return "ffmpeg not found";
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    ::pclose(pipe);
    std::string version = read ? line : "ffmpeg not found";
    if (!version.empty() && version.back() == '\n')
        version.pop_back();
    return version;
}

} // namespace
} // namespace vistrel

int main(int argc, char** argv)
{
    using namespace vistrel;
    std::set<int> only;
    for (int i = 1; i < argc; ++i)
        only.insert(std::atoi(argv[i]));
    const std::filesystem::path folder = WorkFolder("xfade");
    std::printf("Styles against ffmpeg's xfade, one thread each, CPU time per frame, median of %d interleaved runs\n",
                kRuns);
    std::printf("%s\n", ffmpegVersion().c_str());
    bool failed = false;
    for (const FrameSize& size : kSizes) {
        writeRawStill(folder / "old.rgb", patternedFrame(size.w, size.h, 1));
        writeRawStill(folder / "new.rgb", patternedFrame(size.w, size.h, 2));
        auto fromMemory = cacheExceedingFrameSets(size.w, size.h);
        std::vector<std::unique_ptr<FrameSet>> inCache;
        inCache.push_back(frameSet(size.w, size.h));
        Random random(12345);
        std::printf("\n%dx%d: %5s %-12s %9s %27s %27s\n", size.w, size.h, "style", "xfade", "xfade ms",
                    "ours from memory: ms, x", "ours in the cache: ms, x");
        Worst worstFromMemory, worstInCache;
        for (const Pair& pair : kPairs) {
            if (!only.empty() && !only.contains(pair.style))
                continue;
            std::vector<double> withTransition, without, oursFromMemory, oursInCache;
            ourSeconds(fromMemory, pair.style, random); // warms up
            for (int run = 0; run < kRuns; ++run) {
                withTransition.push_back(ffmpegSeconds(ffmpegArgs(folder, size, pair.transition, true)));
                oursFromMemory.push_back(ourSeconds(fromMemory, pair.style, random));
                oursInCache.push_back(ourSeconds(inCache, pair.style, random));
                without.push_back(ffmpegSeconds(ffmpegArgs(folder, size, pair.transition, false)));
            }
            if (std::min(*std::min_element(withTransition.begin(), withTransition.end()),
                         *std::min_element(without.begin(), without.end()))
                < 0) {
                std::printf("%10s %5d %-12s ffmpeg failed\n", "", pair.style, pair.transition);
                failed = true;
                continue;
            }
            const double theirs = (medianOf(withTransition) - medianOf(without)) / size.ffmpegFrames;
            const double fromMemoryMs = 1e3 * medianOf(oursFromMemory), inCacheMs = 1e3 * medianOf(oursInCache);
            std::printf("%10s %5d %-12s %9.3f %18.3f %7.1fx %18.3f %7.1fx\n", "", pair.style, pair.transition,
                        1e3 * theirs, fromMemoryMs, 1e3 * theirs / fromMemoryMs, inCacheMs,
                        1e3 * theirs / inCacheMs);
            worstFromMemory.add(pair.style, 1e3 * theirs / fromMemoryMs);
            worstInCache.add(pair.style, 1e3 * theirs / inCacheMs);
        }
        worstFromMemory.print(size, "from memory");
        worstInCache.print(size, "in the cache");
    }
    std::filesystem::remove_all(folder);
    return failed ? 1 : 0;
}
