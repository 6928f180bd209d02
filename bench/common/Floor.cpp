#include "bench/common/Floor.h"

#include "platform/raster/Bitmap.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vistrel {

namespace {

// Some virtual machines report the whole host's cache; the clamp keeps the rotation
// within a sane amount of memory while still far beyond a real per-core cache.
std::size_t rotationBytes()
{
    const long reported = sysconf(_SC_LEVEL3_CACHE_SIZE);
    const std::size_t cache = reported > 0 ? std::size_t(reported) : std::size_t(32) << 20;
    return std::clamp(cache + cache / 2, std::size_t(64) << 20, std::size_t(768) << 20);
}

double measureFloor(int width, int height)
{
    const std::size_t frameBytes = Bitmap24::strideFor(width) * std::size_t(height);
    const std::size_t pairs = std::max<std::size_t>(3, rotationBytes() / (2 * frameBytes) + 1);
    std::vector<std::unique_ptr<std::uint8_t[]>> sources, targets;
    for (std::size_t i = 0; i < pairs; ++i) {
        sources.push_back(std::make_unique<std::uint8_t[]>(frameBytes));
        targets.push_back(std::make_unique<std::uint8_t[]>(frameBytes));
        std::memset(sources.back().get(), int(i), frameBytes); // fault the pages in
        std::memset(targets.back().get(), 0, frameBytes);
    }
    // At least 60 single copies, so a few slowed down by other processes do not move
    // the median.
    const std::size_t passes = std::max<std::size_t>(3, (60 + pairs - 1) / pairs);
    std::vector<double> seconds;
    for (std::size_t pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < pairs; ++i) {
            const auto start = std::chrono::steady_clock::now();
            std::memcpy(targets[i].get(), sources[i].get(), frameBytes);
            benchmark::ClobberMemory();
            const auto stop = std::chrono::steady_clock::now();
            seconds.push_back(std::chrono::duration<double>(stop - start).count());
        }
    }
    std::nth_element(seconds.begin(), seconds.begin() + seconds.size() / 2, seconds.end());
    return seconds[seconds.size() / 2];
}

} // namespace

double floorSeconds(int width, int height)
{
    static std::map<std::pair<int, int>, double> measured;
    const auto key = std::make_pair(width, height);
    auto it = measured.find(key);
    if (it == measured.end())
        it = measured.emplace(key, measureFloor(width, height)).first;
    return it->second;
}

void reportRatio(benchmark::State& state, int width, int height)
{
    state.counters["xF"] = benchmark::Counter(
        floorSeconds(width, height),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace vistrel
