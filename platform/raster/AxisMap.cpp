/*
 * Works out which source coordinate each painted destination coordinate takes along one axis, then
 * cuts that list into stretches that step by one. The constructor clips to the destination limits
 * before the loop and drops sources outside their range within it; runs() relies on the contiguous
 * list this leaves.
 */
#include "platform/raster/AxisMap.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace vistrel {

AxisMap::AxisMap(int dstOrigin, int dstExtent, int srcOrigin, int srcExtent, int limitLow,
                 int limitHigh, int sourceSize)
{
    // A zero extent leaves the map empty and keeps the division below from dividing by zero.
    if (dstExtent == 0 || srcExtent == 0)
        return;
    const std::int64_t n = std::abs(std::int64_t(dstExtent));
    const std::int64_t m = std::abs(std::int64_t(srcExtent));
    // The painted coordinates, ascending: origin .. origin + n - 1, or origin - n + 1 .. origin.
    const std::int64_t low = dstExtent > 0 ? dstOrigin : std::int64_t(dstOrigin) - n + 1;
    const std::int64_t from = std::max<std::int64_t>(low, limitLow);
    const std::int64_t to = std::min<std::int64_t>(low + n, limitHigh);
    for (std::int64_t d = from; d < to; ++d) {
        const std::int64_t i = dstExtent > 0 ? d - dstOrigin : dstOrigin - d;
        // This is (i + 1/2) * m / n rounded down, in whole numbers. Stretching 2 pixels to 4 gives
        // 0, 0, 1, 1; shrinking 4 to 2 gives 1, 3. Since i < n, j stays below m.
        const std::int64_t j = (2 * i + 1) * m / (2 * n);
        const std::int64_t s = srcExtent > 0 ? srcOrigin + j : srcOrigin - j;
        // The sources are monotonic in d, so the valid ones form one run.
        if (s < 0 || s >= sourceSize) {
            if (!source_.empty())
                break;
            continue;
        }
        // Set together with the first entry, so that entry k belongs to coordinate first_ + k.
        if (source_.empty())
            first_ = int(d);
        source_.push_back(int(s));
    }
}

std::vector<AxisMap::Run> AxisMap::runs() const
{
    std::vector<Run> result;
    for (std::size_t k = 0; k < source_.size(); ++k) {
        const int d = first_ + int(k);
        if (!result.empty()) {
            Run& run = result.back();
            // A run's second coordinate fixes its direction.
            if (run.length == 1 && std::abs(source_[k] - run.srcFirst) == 1)
                run.step = source_[k] - run.srcFirst;
            // A repeated source breaks the run: 3, 3, 4 gives a run of one and then a run of two,
            // while 9, 8, 7 is a single run with step -1.
            if (source_[k] == run.srcFirst + run.length * run.step) {
                ++run.length;
                continue;
            }
        }
        result.push_back({d, source_[k], 1, 1});
    }
    return result;
}

} // namespace vistrel
