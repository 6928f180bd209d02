/*
 * Grows one region in place: each band widens the bounds, then either lengthens the last band or
 * is appended with its spans. Callers finish with take, which moves the region out.
 */
#include "platform/raster/RegionBuilder.h"

#include <algorithm>
#include <cassert>

namespace vistrel {

bool RegionBuilder::continuesLastBand(int top, std::span<const Span> spans) const
{
    if (region_.bands_.empty())
        return false;
    const Region::Band& last = region_.bands_.back();
    if (last.bottom != top || std::size_t(last.spanCount) != spans.size())
        return false;
    const Span* lastSpans = region_.spans_.data() + last.firstSpan;
    return std::equal(spans.begin(), spans.end(), lastSpans);
}

void RegionBuilder::extendBounds(int top, int bottom, std::span<const Span> spans)
{
    Rect& bounds = region_.bounds_;
    if (region_.bands_.empty()) {
        bounds = {spans.front().left, top, spans.back().right, bottom};
        return;
    }
    bounds.left = std::min(bounds.left, spans.front().left);
    bounds.right = std::max(bounds.right, spans.back().right);
    // Bands come top to bottom, so the newest bottom is the lowest.
    bounds.bottom = bottom;
}

void RegionBuilder::addBand(int top, int bottom, std::span<const Span> spans)
{
    if (spans.empty() || bottom <= top)
        return;
    assert(region_.bands_.empty() || region_.bands_.back().bottom <= top);
    // Must run before the band is stored: an empty bands_ marks the first band, whose extent
    // replaces the bounds.
    extendBounds(top, bottom, spans);
    if (continuesLastBand(top, spans)) {
        // Rows [0,2) then [2,5) with equal spans become one band [0,5).
        region_.bands_.back().bottom = bottom;
        return;
    }
    // The span count before the insert is the new band's first index.
    region_.bands_.push_back({top, bottom, int(region_.spans_.size()), int(spans.size())});
    region_.spans_.insert(region_.spans_.end(), spans.begin(), spans.end());
}

void RegionBuilder::reserve(std::size_t bands, std::size_t spans)
{
    region_.bands_.reserve(bands);
    region_.spans_.reserve(spans);
}

Region RegionBuilder::take()
{
    assert(region_.isValid());
    return std::move(region_);
}

} // namespace vistrel
