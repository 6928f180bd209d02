#pragma once

#include <cstdint>
#include <span>

namespace vistrel {

// The EXIF block (its TIFF structure, from the byte-order mark on) that a PNG (eXIf
// chunk), WebP (EXIF chunk), HEIF (Exif item) or TIFF file (the file itself) keeps within
// `head`, the start of the file; empty when there is none in it, for other formats
// (JPEG keeps its block in a segment of its own), or when the file's boxes or chunks are
// damaged. Never reads outside `head`.
std::span<const std::uint8_t> exifBlockIn(std::span<const std::uint8_t> head);

} // namespace vistrel
