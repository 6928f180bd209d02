#include "picshow/RegionRects.h"

#include "platform/raster/RegionBuilder.h"

#include <algorithm>
#include <span>
#include <utility>

namespace vistrel {

namespace {

// A stable counting sort of rectangles by a key in 0..range-1, into `sorted`.
template <typename Key>
void countingSort(const std::vector<Rect>& rects, std::vector<Rect>& sorted, std::vector<int>& start, int range,
                  Key key)
{
    start.assign(std::size_t(range) + 1, 0);
    for (const Rect& r : rects)
        ++start[key(r) + 1];
    for (int k = 0; k < range; ++k)
        start[k + 1] += start[k];
    sorted.resize(rects.size());
    for (const Rect& r : rects)
        sorted[start[key(r)]++] = r;
}

} // namespace

void RegionRects::add(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    Rect clipped = IntersectRect({left, top, right, bottom}, bounds_);
    if (!clipped.isEmpty())
        rects_.push_back(clipped);
}

void RegionRects::add(const Region& region, int dx, int dy)
{
    const auto& spans = region.spans();
    for (const Region::Band& band : region.bands()) {
        for (int i = band.firstSpan; i < band.firstSpan + band.spanCount; ++i)
            add(spans[i].left + dx, band.top + dy, spans[i].right + dx, band.bottom + dy);
    }
}

// Working memory of build(), kept from frame to frame: a frame's region is built anew
// every frame, and fresh memory for it every time costs more than the sweep itself.
struct SweepScratch {
    std::vector<Rect> byLeft, ordered, active, merged;
    std::vector<int> start;
    std::vector<char> isEdge;
    std::vector<int> edges;
    struct Band {
        int top, bottom;
        std::size_t firstSpan, spanCount;
    };
    std::vector<Band> bands;
    std::vector<Span> spans;
};

// The same union as Region::fromRects, in time linear in the rectangles, the frame's
// sides and the size of the result: every rectangle lies inside the bounds, so they are
// put in sweep order (by top, then by left) with two counting sorts instead of a
// comparison sort, and the sweep keeps its active rectangles in order by merging. The
// bands are gathered first so that the region is allocated once at its final size.
Region RegionRects::build() const
{
    if (rects_.empty())
        return Region();
    thread_local SweepScratch s;
    const int rows = bounds_.height();
    const int columns = bounds_.width();
    countingSort(rects_, s.byLeft, s.start, columns, [&](const Rect& r) { return r.left - bounds_.left; });
    countingSort(s.byLeft, s.ordered, s.start, rows, [&](const Rect& r) { return r.top - bounds_.top; });

    s.isEdge.assign(std::size_t(rows) + 1, 0);
    for (const Rect& r : s.ordered) {
        s.isEdge[r.top - bounds_.top] = 1;
        s.isEdge[r.bottom - bounds_.top] = 1;
    }
    s.edges.clear();
    for (int row = 0; row <= rows; ++row) {
        if (s.isEdge[row])
            s.edges.push_back(row + bounds_.top);
    }

    const auto byLeft = [](const Rect& a, const Rect& b) { return a.left < b.left; };
    s.active.clear();
    s.bands.clear();
    s.spans.clear();
    std::size_t next = 0;
    for (std::size_t e = 0; e + 1 < s.edges.size(); ++e) {
        const int top = s.edges[e];
        std::erase_if(s.active, [top](const Rect& r) { return r.bottom <= top; });
        const std::size_t firstNew = next;
        while (next < s.ordered.size() && s.ordered[next].top == top)
            ++next;
        if (next > firstNew) {
            s.merged.clear();
            std::merge(s.active.begin(), s.active.end(), s.ordered.begin() + std::ptrdiff_t(firstNew),
                       s.ordered.begin() + std::ptrdiff_t(next), std::back_inserter(s.merged), byLeft);
            std::swap(s.active, s.merged);
        }
        if (s.active.empty())
            continue;
        const std::size_t firstSpan = s.spans.size();
        for (const Rect& r : s.active) {
            if (s.spans.size() > firstSpan && r.left <= s.spans.back().right)
                s.spans.back().right = std::max(s.spans.back().right, r.right);
            else
                s.spans.push_back({r.left, r.right});
        }
        s.bands.push_back({top, s.edges[e + 1], firstSpan, s.spans.size() - firstSpan});
    }

    RegionBuilder builder;
    builder.reserve(s.bands.size(), s.spans.size());
    for (const SweepScratch::Band& band : s.bands)
        builder.addBand(band.top, band.bottom, std::span(s.spans).subspan(band.firstSpan, band.spanCount));
    return builder.take();
}

} // namespace vistrel
