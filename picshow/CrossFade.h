#pragma once

#include "platform/raster/Bitmap.h"

namespace vistrel {

// Blends `to` over `from` into `dst`, every byte separately:
// d := (f * (100 - percent)) div 100 + (t * percent) div 100, each product truncated on
// its own, so the sum never exceeds 255. Covers the size of `to`; `from` and `dst` must
// be at least as large. `from` may be `dst` itself. `percent` is 0..100.
void CrossFade(Bitmap24& dst, const Bitmap24& from, const Bitmap24& to, int percent);

} // namespace vistrel
