#pragma once

#include "platform/raster/Bitmap.h"

namespace vistrel::test {

// A slow, plain Lanczos-3 resampler in double precision (kernel widened by the
// reduction factor, edges repeating the outermost pixel, rounded only at the end): the
// yardstick for the fixed-point one.
Bitmap24 referenceResample(const Bitmap24& source, int width, int height);

// Smooth gradients, fine noise and hard edges, like a photo in the ways that matter to
// a filter; the same for the same seed.
Bitmap24 photoLikeBitmap(int width, int height, unsigned seed);

// The mean of |a - b| over every channel of every pixel (the bitmaps are of one size).
double meanAbsoluteDifference(const Bitmap24& a, const Bitmap24& b);
int maxAbsoluteDifference(const Bitmap24& a, const Bitmap24& b);

} // namespace vistrel::test
