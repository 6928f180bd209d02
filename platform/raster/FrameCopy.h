#pragma once

#include "platform/raster/Bitmap.h"
#include "platform/raster/Region.h"

namespace vistrel {

// Copies `source` onto `target`, both the same size, as one whole frame. Pixels inside
// `paintedNext`, which the caller paints over right after, may be left as they were:
// they are skipped where that is cheaper.
void CopyFrame(Bitmap24& target, const Bitmap24& source, const Region& paintedNext = {});

} // namespace vistrel
