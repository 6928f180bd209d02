#pragma once

#include "platform/raster/Bitmap.h"

#include <cstdint>

namespace vistrel {

// A frame with varied content, so no copy can take a short cut on uniform data; `seed`
// tells two frames of one size apart.
Bitmap24 patternedFrame(int width, int height, std::uint8_t seed = 0);

} // namespace vistrel
