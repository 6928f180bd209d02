#pragma once

#include "platform/raster/Bitmap.h"
#include "platform/raster/Region.h"

namespace vistrel {

// Composes a whole frame in one pass: `target` takes `inside` within `region` and
// `outside` everywhere else. All three bitmaps are the same size; the region may reach
// past them.
void MergeThroughRegion(Bitmap24& target, const Bitmap24& outside, const Bitmap24& inside,
                        const Region& region);

} // namespace vistrel
