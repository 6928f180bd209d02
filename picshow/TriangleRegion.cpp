#include "picshow/TriangleRegion.h"

#include <array>

namespace vistrel {

Region TriangleRegion(int ax, int ay, int bx, int by, int cx, int cy)
{
    // The outline is closed by repeating the first vertex.
    const std::array<Point, 4> outline{{{ax, ay}, {bx, by}, {cx, cy}, {ax, ay}}};
    return Region::polygon(outline);
}

} // namespace vistrel
