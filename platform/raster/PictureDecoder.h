#pragma once

#include "platform/raster/Bitmap.h"
#include "platform/raster/Color.h"
#include "platform/raster/Rect.h"

#include <cstdint>
#include <functional>
#include <span>

namespace vistrel {

// The one place a picture file's bytes become pixels. The decoder is chosen by the
// content (JPEG, BMP, PNG, WebP, the first frame of a GIF, the first page of a TIFF,
// HEIC/HEIF), not by the name; the picture comes back the right way up (EXIF for JPEG;
// HEIF turns itself), its colours converted to sRGB when it embeds an ICC profile, and
// transparent parts laid over `matte`. Throws PictureError naming the reason.
Bitmap24 decodePicture(std::span<const std::uint8_t> data, Rgb matte = {});

// The picture's upright size as decodePicture would give it, at (0, 0): of a JPEG or a
// PNG from its header alone, of other formats by decoding it. Throws PictureError.
Rect uprightBounds(std::span<const std::uint8_t> data);

// A rectangle worked out from a picture's upright width and height.
using UprightRect = std::function<Rect(int width, int height)>;

// The picture as decodePicture gives it, resampled to the size of the rectangle `fit`
// gives (a side of zero leaves it at full size). A JPEG is decoded at the smallest DCT
// scale that covers that size, so a photo never holds all its pixels.
Bitmap24 decodePictureFitted(std::span<const std::uint8_t> data, const UprightRect& fit, Rgb matte = {});

// The part of the picture as decodePicture gives it inside the rectangle `visible`
// gives (clipped to the picture). Of a JPEG only that part is decoded.
Bitmap24 decodePictureCrop(std::span<const std::uint8_t> data, const UprightRect& visible, Rgb matte = {});

} // namespace vistrel
