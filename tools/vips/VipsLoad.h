#pragma once

#include "platform/raster/PictureFormat.h"
#include "tools/vips/VipsPicture.h"

#include <cstdint>
#include <span>

namespace vistrel {

// The picture in `data` (PNG, WebP, GIF, TIFF, HEIF or JPEG) as libvips reads it: only
// its header is read here, and the size it claims is held to the show's decoders' limits
// (checkClaimedPixels) before libvips decodes a pixel. The data must outlive the
// picture. Throws PictureError for a claim past the limits, VipsError when libvips
// cannot read the header.
VipsPicture loadVipsPicture(std::span<const std::uint8_t> data, PictureFormat format);

} // namespace vistrel
