#pragma once

#include "platform/raster/Bitmap.h"
#include "platform/raster/Rect.h"

namespace vistrel {

// Copies `sourceArea` of the paint buffer onto the whole of `target`, scaled to its
// size by taking the source pixel nearest to each target pixel's centre. Target
// pixels whose source lies outside the buffer keep their value (a buffer never
// painted, or painted at another size).
void SnapshotScaled(Bitmap24& target, const BitmapXrgb& source, const Rect& sourceArea);

} // namespace vistrel
