#pragma once

#include "bench/common/PatternedFrame.h"
#include "platform/raster/Region.h"

namespace vistrel {

// The rectangles of a strip region with `bands` bands over a width x height frame:
// even bands whole rows, odd bands two spans with a one-pixel gap in the middle, so the
// region covers almost the whole frame but every band differs from its neighbours.
std::vector<Rect> stripRects(int width, int height, int bands);

// The rectangles of a lattice: 5-pixel rows and columns at a pitch of 10 over the
// frame, as the strip styles make when both passes run.
std::vector<Rect> latticeRects(int width, int height);

} // namespace vistrel
