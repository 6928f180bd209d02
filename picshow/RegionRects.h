#pragma once

#include "platform/raster/Rect.h"
#include "platform/raster/Region.h"

#include <vector>

namespace vistrel {

// The shapes of one region builder, gathered so that the region is built in one pass
// instead of merging hundreds of shapes one by one. A rectangle's corners may come in
// either order. Only the part inside `bounds` (the frame) is kept, since a frame region
// only clips drawing into the frame.
class RegionRects {
public:
    explicit RegionRects(const Rect& bounds) : bounds_(bounds) {}

    void add(int left, int top, int right, int bottom);
    // Adds every pixel of `region` moved by (dx, dy) (for uniting copies of a shape
    // rasterised once).
    void add(const Region& region, int dx = 0, int dy = 0);

    // The union of everything added, in one pass.
    Region build() const;

private:
    Rect bounds_;
    std::vector<Rect> rects_;
};

} // namespace vistrel
