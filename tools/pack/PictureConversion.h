#pragma once

#include "platform/raster/PictureFormat.h"
#include "tools/pack/StoredPicture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vistrel {

// A picture file of `format` as a JPEG at options.quality without metadata: upright by
// its EXIF orientation, its embedded colour profile converted to sRGB, transparent parts
// laid over black, and, when larger than options allows, shrunk to the size the show
// fits it to (Lanczos-3; a JPEG through the show's fitted load, others through libvips).
// Loaders refuse damaged data; a header claiming more pixels than the show takes is
// refused before anything is decoded. Throws PictureError or VipsError with the reason.
std::vector<std::uint8_t> ConvertPicture(std::span<const std::uint8_t> data, PictureFormat format,
                                         const StoreOptions& options);

} // namespace vistrel
