#pragma once

#include "platform/raster/PictureFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vistrel::test {

// A small picture file of `format` (PNG, WebP, GIF, TIFF, HEIF or run-length BMP) whose
// header claims width x height pixels, then padded to `size` bytes where the format
// lets data follow: a decompression bomb's header, with as many bytes as a well
// compressed picture of that size takes, so that only the claim itself can refuse it.
std::vector<std::uint8_t> PictureClaiming(PictureFormat format, std::uint32_t width, std::uint32_t height,
                                          std::size_t size = 0);

} // namespace vistrel::test
