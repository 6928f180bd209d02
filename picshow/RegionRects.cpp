/*
 * Reduces each added shape to non-empty rectangles clipped to the bounds, which may overlap in the
 * list until build unites them.
 */
#include "picshow/RegionRects.h"

#include <utility>

namespace vistrel {

void RegionRects::add(int left, int top, int right, int bottom)
{
    // Ordered before clipping, since a reversed pair such as 30, 10 would intersect as empty.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    Rect clipped = IntersectRect({left, top, right, bottom}, bounds_);
    if (!clipped.isEmpty())
        rects_.push_back(clipped);
}

// Each band picks its run from one shared span array; spans are moved first, then clipped.
void RegionRects::add(const Region& region, int dx, int dy)
{
    const auto& spans = region.spans();
    for (const Region::Band& band : region.bands()) {
        for (int i = band.firstSpan; i < band.firstSpan + band.spanCount; ++i)
            add(spans[i].left + dx, band.top + dy, spans[i].right + dx, band.bottom + dy);
    }
}

Region RegionRects::build() const { return Region::fromRects(rects_); }

} // namespace vistrel
