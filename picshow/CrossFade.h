#pragma once

#include "platform/raster/Bitmap.h"

namespace vistrel {

// Blends `src` into `dst` in place, every byte separately:
// d := (d * (100 - percent)) div 100 + (s * percent) div 100, each product truncated on
// its own, so the sum never exceeds 255. Covers the size of `src`; `dst` must be at
// least as large. `percent` is 0..100.
void CrossFade(Bitmap24& dst, const Bitmap24& src, int percent);

} // namespace vistrel
