#pragma once

#include "platform/raster/Bitmap.h"

#include <cstdint>

namespace vistrel {

// Smooth shapes with a little grain, so that a JPEG of it is about as large as a
// camera's; `seed` tells two photos of one size apart.
Bitmap24 cameraPhoto(int width, int height, std::uint32_t seed = 1);

} // namespace vistrel
