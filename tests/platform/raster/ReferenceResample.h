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

} // namespace vistrel::test
