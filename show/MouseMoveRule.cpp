/*
 * Compares each pointer position with the first: after (10, 10), (12, 12) returns false and (13,
 * 10) true.
 */
#include "show/MouseMoveRule.h"

#include <cstdlib>

namespace vistrel {

bool MouseMoveRule::endsShow(int x, int y)
{
    if (!seen_) {
        seen_ = true;
        originX_ = x;
        originY_ = y;
        return false;
    }
    return std::abs(x - originX_) >= kThreshold || std::abs(y - originY_) >= kThreshold;
}

} // namespace vistrel
