#include "platform/raster/Region.h"

#include "platform/raster/RegionBuilder.h"

#include <algorithm>

// A region is a list of y-bands, top to bottom. A band covers the rows [top, bottom)
// and owns spanCount consecutive entries of spans_, each a run of pixels
// [left, right) present on every row of the band. The form is canonical, so two
// regions with the same pixels compare equal member by member:
//   - bands are sorted, disjoint and never empty; rows without pixels have no band;
//   - spans within a band are sorted, non-empty and separated by at least one pixel;
//   - two bands that touch (one's bottom is the other's top) have different spans.
// The empty region has no bands and allocates nothing.

namespace vistrel {

Rect Region::bounds() const
{
    if (bands_.empty())
        return {};
    Rect r{spans_[bands_[0].firstSpan].left, bands_.front().top, 0, bands_.back().bottom};
    r.right = r.left;
    for (const Band& band : bands_) {
        r.left = std::min(r.left, spans_[band.firstSpan].left);
        r.right = std::max(r.right, spans_[band.firstSpan + band.spanCount - 1].right);
    }
    return r;
}

void Region::spansWithin(const Band& band, int left, int right, std::vector<Span>& out) const
{
    out.clear();
    for (int i = band.firstSpan; i < band.firstSpan + band.spanCount; ++i) {
        const Span s = spans_[std::size_t(i)];
        if (s.left >= right)
            break;
        const Span cut{std::max(s.left, left), std::min(s.right, right)};
        if (cut.left < cut.right)
            out.push_back(cut);
    }
}

bool Region::contains(int x, int y) const
{
    const auto band = std::upper_bound(bands_.begin(), bands_.end(), y,
                                       [](int row, const Band& b) { return row < b.bottom; });
    if (band == bands_.end() || y < band->top)
        return false;
    const Span* first = spans_.data() + band->firstSpan;
    const Span* last = first + band->spanCount;
    const Span* span =
        std::upper_bound(first, last, x, [](int col, const Span& s) { return col < s.right; });
    return span != last && x >= span->left;
}

Region Region::fromRects(std::span<const Rect> rects)
{
    std::vector<Rect> sorted;
    sorted.reserve(rects.size());
    std::vector<int> edges;
    edges.reserve(2 * rects.size());
    for (const Rect& r : rects) {
        if (r.isEmpty())
            continue;
        sorted.push_back(r);
        edges.push_back(r.top);
        edges.push_back(r.bottom);
    }
    // By top, and within a top by left, so that each band's newcomers arrive in order.
    std::sort(sorted.begin(), sorted.end(), [](const Rect& a, const Rect& b) {
        return a.top < b.top || (a.top == b.top && a.left < b.left);
    });
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    // Sweep down the distinct row edges, keeping the rectangles that cover the
    // current rows; each step emits one band of their merged spans.
    RegionBuilder builder;
    std::vector<Rect> active;
    std::vector<Span> spans;
    std::size_t next = 0;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const int top = edges[i];
        const int bottom = edges[i + 1];
        // `active` stays sorted by left: removal keeps the order, and the newcomers
        // (already in order) are merged in, so a band costs its own size, not a sort.
        std::erase_if(active, [top](const Rect& r) { return r.bottom <= top; });
        const std::size_t staying = active.size();
        for (; next < sorted.size() && sorted[next].top == top; ++next)
            active.push_back(sorted[next]);
        if (active.empty())
            continue;
        std::inplace_merge(active.begin(), active.begin() + std::ptrdiff_t(staying), active.end(),
                           [](const Rect& a, const Rect& b) { return a.left < b.left; });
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

bool Region::isValid() const
{
    std::size_t expectedFirst = 0;
    for (std::size_t i = 0; i < bands_.size(); ++i) {
        const Band& band = bands_[i];
        if (band.top >= band.bottom || band.spanCount <= 0
            || std::size_t(band.firstSpan) != expectedFirst)
            return false;
        expectedFirst += std::size_t(band.spanCount);
        if (expectedFirst > spans_.size())
            return false;
        for (int s = band.firstSpan; s < band.firstSpan + band.spanCount; ++s) {
            if (spans_[s].left >= spans_[s].right)
                return false;
            if (s > band.firstSpan && spans_[s - 1].right >= spans_[s].left)
                return false;
        }
        if (i == 0)
            continue;
        const Band& prev = bands_[i - 1];
        if (prev.bottom > band.top)
            return false;
        if (prev.bottom == band.top && prev.spanCount == band.spanCount
            && std::equal(spans_.begin() + prev.firstSpan,
                          spans_.begin() + prev.firstSpan + prev.spanCount,
                          spans_.begin() + band.firstSpan))
            return false;
    }
    return expectedFirst == spans_.size();
}

std::string Region::toString() const
{
    std::string text = "{";
    for (std::size_t i = 0; i < bands_.size(); ++i) {
        const Band& band = bands_[i];
        if (i > 0)
            text += "; ";
        text += "[" + std::to_string(band.top) + "," + std::to_string(band.bottom) + ")";
        for (int s = band.firstSpan; s < band.firstSpan + band.spanCount; ++s)
            text += " " + std::to_string(spans_[s].left) + "-" + std::to_string(spans_[s].right);
    }
    return text + "}";
}

} // namespace vistrel
