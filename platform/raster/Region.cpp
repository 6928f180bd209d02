#include "platform/raster/Region.h"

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

bool Region::isValid() const
{
    std::size_t expectedFirst = 0;
    Rect outline;
    for (std::size_t i = 0; i < bands_.size(); ++i) {
        const Band& band = bands_[i];
        if (band.top >= band.bottom || band.spanCount <= 0
            || std::size_t(band.firstSpan) != expectedFirst)
            return false;
        expectedFirst += std::size_t(band.spanCount);
        if (expectedFirst > spans_.size())
            return false;
        const Rect extent{spans_[band.firstSpan].left, band.top, spans_[expectedFirst - 1].right, band.bottom};
        outline = i == 0 ? extent
                         : Rect{std::min(outline.left, extent.left), outline.top,
                                std::max(outline.right, extent.right), extent.bottom};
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
    return expectedFirst == spans_.size() && outline == bounds_;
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
