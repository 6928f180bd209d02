#pragma once

#include "platform/raster/Bitmap.h"

namespace vistrel {

// The exact quotient n div 100 for 0 <= n <= 25500 (a byte times a percentage), by a
// multiply and a shift; a test proves it over the whole range. The multiplier fits 16
// bits, so the vector form is a 16-bit high multiply followed by a shift of 22 - 16.
constexpr unsigned kDivideBy100Multiplier = 41944;
constexpr unsigned kDivideBy100Shift = 22;
constexpr unsigned divideBy100(unsigned n)
{
    return (n * kDivideBy100Multiplier) >> kDivideBy100Shift;
}

// Blends `src` into `dst` in place, every byte separately:
// d := (d * (100 - percent)) div 100 + (s * percent) div 100, each product truncated on
// its own, so the sum never exceeds 255. Covers the size of `src`; `dst` must be at
// least as large. `percent` is 0..100.
void CrossFade(Bitmap24& dst, const Bitmap24& src, int percent);

} // namespace vistrel
