#pragma once

#include "platform/raster/Bitmap.h"

#include <cstdint>
#include <span>

namespace vistrel {

// Converts a picture's pixels from the colours of its embedded ICC profile to sRGB, as
// a screen without colour management shows them. A profile lcms2 cannot read, or one
// that does not describe RGB colours, leaves the pixels as they are: the picture is
// still worth showing. A profile that converts every colour to itself within a level
// (sRGB, whoever wrote it) changes nothing. The transforms of the last few profiles are
// kept, so a show of one camera's photos makes one; any thread may convert.
void convertToSrgb(Bitmap24& bitmap, std::span<const std::uint8_t> iccProfile);

} // namespace vistrel
