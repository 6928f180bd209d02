#pragma once

#include <cstdint>
#include <span>

namespace vistrel {

// The kinds of picture file the loader decodes, told apart by their first bytes.
enum class PictureFormat { Unknown, Jpeg, Bmp, Png, Webp, Gif, Tiff, Heif };

PictureFormat pictureFormatOf(std::span<const std::uint8_t> data);

// "JPEG", "PNG", ...: how errors name the kind.
const char* pictureFormatName(PictureFormat format);

} // namespace vistrel
