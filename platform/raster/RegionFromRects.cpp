#include "platform/raster/Region.h"

#include "platform/raster/RegionBuilder.h"

#include <algorithm>
#include <climits>
#include <cstdint>

// The union of many rectangles as one sweep down their rows. The rectangles are put in
// sweep order (by top, then by left); the sweep keeps the ones covering the current
// rows in order by left, merging the newcomers in, so that a band costs its own size.
// The bands are gathered first so that the region is allocated once at its final size.

namespace vistrel {

namespace {

// Working memory kept from call to call: builders make a region anew every frame, and
// fresh memory for it every time costs more than the sweep itself.
struct SweepScratch {
    std::vector<Rect> kept, byLeft, ordered, active, merged;
    std::vector<int> start;
    struct Band {
        int top, bottom;
        std::size_t firstSpan, spanCount;
    };
    std::vector<Band> bands;
    std::vector<Span> spans;
};

// A stable counting sort of rectangles by a key in 0..range-1, into `sorted`.
template <typename Key>
void countingSort(const std::vector<Rect>& rects, std::vector<Rect>& sorted, std::vector<int>& start,
                  std::size_t range, Key key)
{
    start.assign(range + 1, 0);
    for (const Rect& r : rects)
        ++start[key(r) + 1];
    for (std::size_t k = 0; k < range; ++k)
        start[k + 1] += start[k];
    sorted.resize(rects.size());
    for (const Rect& r : rects)
        sorted[start[key(r)]++] = r;
}

// Puts the non-empty rectangles into s.ordered in sweep order. When they lie within a
// few times their number of rows and columns, two counting sorts (linear time) do it;
// otherwise a comparison sort, so that the memory stays bounded by the input.
void sortForSweep(std::span<const Rect> rects, SweepScratch& s)
{
    s.kept.clear();
    Rect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const Rect& r : rects) {
        if (r.isEmpty())
            continue;
        s.kept.push_back(r);
        box = {std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
               std::max(box.bottom, r.bottom)};
    }
    if (s.kept.empty()) {
        s.ordered.clear();
        return;
    }
    const std::uint64_t columns = std::uint64_t(std::int64_t(box.right) - box.left);
    const std::uint64_t rows = std::uint64_t(std::int64_t(box.bottom) - box.top);
    if (columns + rows > 16 * std::uint64_t(s.kept.size())) {
        s.ordered = s.kept;
        std::sort(s.ordered.begin(), s.ordered.end(), [](const Rect& a, const Rect& b) {
            return a.top < b.top || (a.top == b.top && a.left < b.left);
        });
        return;
    }
    countingSort(s.kept, s.byLeft, s.start, columns, [&](const Rect& r) { return r.left - box.left; });
    countingSort(s.byLeft, s.ordered, s.start, rows, [&](const Rect& r) { return r.top - box.top; });
}

// The rectangles that start at row y join the active ones, in order by left.
void join(int y, std::size_t& next, SweepScratch& s)
{
    const std::size_t firstNew = next;
    while (next < s.ordered.size() && s.ordered[next].top == y)
        ++next;
    if (next == firstNew)
        return;
    s.merged.clear();
    std::merge(s.active.begin(), s.active.end(), s.ordered.begin() + std::ptrdiff_t(firstNew),
               s.ordered.begin() + std::ptrdiff_t(next), std::back_inserter(s.merged),
               [](const Rect& a, const Rect& b) { return a.left < b.left; });
    std::swap(s.active, s.merged);
}

} // namespace

Region Region::fromRects(std::span<const Rect> rects)
{
    thread_local SweepScratch s;
    sortForSweep(rects, s);
    s.active.clear();
    s.bands.clear();
    s.spans.clear();
    std::size_t next = 0;
    int y = INT_MIN;
    while (true) {
        std::erase_if(s.active, [y](const Rect& r) { return r.bottom <= y; });
        if (s.active.empty()) {
            if (next == s.ordered.size())
                break;
            y = s.ordered[next].top; // over a gap to the next top
        }
        join(y, next, s);
        // The band runs to the nearest edge below: an active bottom or the next top.
        int bottom = next < s.ordered.size() ? s.ordered[next].top : INT_MAX;
        const std::size_t firstSpan = s.spans.size();
        for (const Rect& r : s.active) {
            bottom = std::min(bottom, r.bottom);
            if (s.spans.size() > firstSpan && r.left <= s.spans.back().right)
                s.spans.back().right = std::max(s.spans.back().right, r.right);
            else
                s.spans.push_back({r.left, r.right});
        }
        s.bands.push_back({y, bottom, firstSpan, s.spans.size() - firstSpan});
        y = bottom;
    }

    RegionBuilder builder;
    builder.reserve(s.bands.size(), s.spans.size());
    for (const SweepScratch::Band& band : s.bands)
        builder.addBand(band.top, band.bottom, std::span(s.spans).subspan(band.firstSpan, band.spanCount));
    return builder.take();
}

} // namespace vistrel
