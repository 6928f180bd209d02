#pragma once

#include "platform/raster/Bitmap.h"
#include "platform/raster/ExifOrientation.h"
#include "platform/raster/Rect.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vistrel {

// Photos decoded at the size they are shown, the right way up. Everything here throws
// PictureError on bad data as DecodeJpeg does (Picture.h), within the same limits.

// What a JPEG's header tells: the stored size, the EXIF orientation and the embedded
// ICC profile (empty without one).
struct JpegHeader {
    int width = 0;
    int height = 0;
    ExifOrientation orientation;
    std::vector<std::uint8_t> iccProfile;

    int uprightWidth() const { return orientation.swapsAxes() ? height : width; }
    int uprightHeight() const { return orientation.swapsAxes() ? width : height; }
};

JpegHeader readJpegHeader(std::span<const std::uint8_t> data);

// The libjpeg scale M/8 (1 <= M <= 8) whose output is the smallest at or above
// width x height on both axes; 8 when even the full size is smaller.
int jpegScaleEighths(int pictureWidth, int pictureHeight, int width, int height);

// The upright picture at exactly width x height, in sRGB: decoded at the scale above,
// then resampled. Throws std::invalid_argument for a side outside 1 .. Bitmap24::kMaxSide.
Bitmap24 decodeJpegFitted(std::span<const std::uint8_t> data, int width, int height);

// The part of the upright picture (in sRGB) at full size inside `visible` (clipped to the
// picture; empty when they do not meet). Only that part is held, never the whole
// picture, and nothing below it is decoded.
Bitmap24 decodeJpegCrop(std::span<const std::uint8_t> data, const Rect& visible);

} // namespace vistrel
