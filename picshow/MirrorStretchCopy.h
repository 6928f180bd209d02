#pragma once

#include "platform/raster/Bitmap.h"
#include "platform/raster/Rect.h"

namespace vistrel {

// Copies `srcRect` of `srcBitmap` onto `dstRect` of `surface`, scaled, mirrored
// left-right and/or top-bottom. The source is first clipped to `srcBitmap` (and the
// clipped part stretched over the whole destination). A mirrored axis swaps the
// destination's edges and moves each one pixel outward, so the piece covers two more
// columns (rows) than `dstRect`: left through right + 1, the first source column
// landing in right + 1.
void MirrorStretchCopy(Bitmap24& surface, Rect dstRect, const Bitmap24& srcBitmap, Rect srcRect,
                       bool mirrorX, bool mirrorY);

} // namespace vistrel
