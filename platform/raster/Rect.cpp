/*
 * Formats rectangles as text and intersects them by taking the inner edge on each side.
 */
#include "platform/raster/Rect.h"

namespace vistrel {

std::string Rect::toString() const
{
    return "(" + std::to_string(left) + ", " + std::to_string(top) + ", " + std::to_string(right)
         + ", " + std::to_string(bottom) + ")";
}

Rect IntersectRect(const Rect& a, const Rect& b)
{
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // An empty overlap becomes all zero: columns 0-2 and 5-7 give left 5, right 2.
    if (r.isEmpty() || a.isEmpty() || b.isEmpty())
        return {};
    return r;
}

} // namespace vistrel
