#pragma once

#include "platform/raster/Bitmap.h"

#include <cstdint>
#include <span>

namespace vistrel {

// The one place a picture file's bytes become pixels. The decoder is chosen by the
// content (JPEG, BMP, PNG, WebP, the first frame of a GIF, the first page of a TIFF,
// HEIC/HEIF), not by the name; the picture comes back the right way up (EXIF for JPEG;
// HEIF turns itself), its colours converted to sRGB when it embeds an ICC profile, and
// transparent parts laid over black. Throws PictureError naming the reason.
Bitmap24 decodePicture(std::span<const std::uint8_t> data);

} // namespace vistrel
