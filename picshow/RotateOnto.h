#pragma once

#include "platform/raster/Bitmap.h"
#include "platform/raster/Region.h"

namespace vistrel {

// Draws `src` turned counter-clockwise (y pointing down) by `angle` radians about the
// pivot onto `dst`, by inverse mapping: destination pixel (x, y) takes the source pixel
// (round(dx cos - dy sin) + pivotX, round(dx sin + dy cos) + pivotY), with
// dx = x - pivotX, dy = y - pivotY and rounding half to even; where that lies outside
// the picture, the destination pixel keeps what it had. Both bitmaps have one size.
void RotateOnto(Bitmap24& dst, const Bitmap24& src, int pivotX, int pivotY, double angle);

// The pixels of `dst` that RotateOnto with the same arguments paints.
Region RotatedArea(const Bitmap24& dst, const Bitmap24& src, int pivotX, int pivotY,
                   double angle);

// Adding 1.5 * 2^52 to a double of magnitude below 2^51 leaves no fraction bits, so the
// addition itself rounds (in the default rounding mode: to nearest, a half to even) and
// subtracting it again is exact.
constexpr double kRoundingShift = 6755399441055744.0;

// Rounds to the nearest integer, a half to the even neighbour, for |v| < 2^31.
inline int roundHalfEven(double v)
{
    return static_cast<int>((v + kRoundingShift) - kRoundingShift);
}

} // namespace vistrel
