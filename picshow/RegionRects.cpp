#include "picshow/RegionRects.h"

#include "platform/raster/RegionBuilder.h"

#include <algorithm>
#include <utility>

namespace vistrel {

namespace {

// A stable counting sort of rectangles by a key in 0..range-1.
template <typename Key>
std::vector<Rect> countingSort(const std::vector<Rect>& rects, int range, Key key)
{
    std::vector<int> start(std::size_t(range) + 1, 0);
    for (const Rect& r : rects)
        ++start[key(r) + 1];
    for (int k = 0; k < range; ++k)
        start[k + 1] += start[k];
    std::vector<Rect> sorted(rects.size());
    for (const Rect& r : rects)
        sorted[start[key(r)]++] = r;
    return sorted;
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

// The same union as Region::fromRects, in time linear in the rectangles, the frame's
// sides and the size of the result: every rectangle lies inside the bounds, so they are
// put in sweep order (by top, then by left) with two counting sorts instead of a
// comparison sort, and the sweep keeps its active rectangles in order by merging.
Region RegionRects::build() const
{
    const int rows = bounds_.height();
    const int columns = bounds_.width();
    if (rects_.empty())
        return Region();
    const std::vector<Rect> ordered =
        countingSort(countingSort(rects_, columns, [&](const Rect& r) { return r.left - bounds_.left; }),
                     rows, [&](const Rect& r) { return r.top - bounds_.top; });

    std::vector<char> isEdge(std::size_t(rows) + 1, 0);
    for (const Rect& r : ordered) {
        isEdge[r.top - bounds_.top] = 1;
        isEdge[r.bottom - bounds_.top] = 1;
    }
    std::vector<int> edges;
    for (int row = 0; row <= rows; ++row) {
        if (isEdge[row])
            edges.push_back(row + bounds_.top);
    }

    const auto byLeft = [](const Rect& a, const Rect& b) { return a.left < b.left; };
    RegionBuilder builder;
    std::vector<Rect> active, merged;
    std::vector<Region::Span> spans;
    std::size_t next = 0;
    for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
        const int top = edges[e];
        const int bottom = edges[e + 1];
        std::erase_if(active, [top](const Rect& r) { return r.bottom <= top; });
        const std::size_t firstNew = next;
        while (next < ordered.size() && ordered[next].top == top)
            ++next;
        if (next > firstNew) {
            merged.clear();
            std::merge(active.begin(), active.end(), ordered.begin() + std::ptrdiff_t(firstNew),
                       ordered.begin() + std::ptrdiff_t(next), std::back_inserter(merged), byLeft);
            std::swap(active, merged);
        }
        if (active.empty())
            continue;
        spans.clear();
        for (const Rect& r : active) {
            if (!spans.empty() && r.left <= spans.back().right)
                spans.back().right = std::max(spans.back().right, r.right);
            else
                spans.push_back({r.left, r.right});
        }
        builder.addBand(top, bottom, spans);
    }
    return builder.take();
}

} // namespace vistrel
