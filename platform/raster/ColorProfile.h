#pragma once

#include "platform/raster/Bitmap.h"

#include <cstdint>
#include <span>

namespace vistrel {

// Converts a picture's pixels from the colours of its embedded ICC profile to sRGB, as
// a screen without colour management shows them. A profile lcms2 cannot read, or one
// that does not describe RGB colours, leaves the pixels as they are: the picture is
// still worth showing.
void convertToSrgb(Bitmap24& bitmap, std::span<const std::uint8_t> iccProfile);

} // namespace vistrel
