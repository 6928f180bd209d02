#pragma once

#include "platform/raster/Bitmap.h"

#include <cstdint>
#include <vector>

namespace vistrel::test {

// Writes JPEG data with libjpeg's compressor, so the decoder tests need no stored
// files. The kinds cover what the decoder must turn into 24-bit colour.
enum class JpegKind {
    Colour,            // YCbCr, 4:2:0
    ColourProgressive, // YCbCr, progressive scans
    Grey,              // one component
    AdobeCmyk,         // four components with an Adobe marker (inverted CMYK)
    AdobeYcck,         // YCCK with an Adobe marker
    PlainCmyk,         // four components, no Adobe marker (CMYK not inverted)
};

std::vector<std::uint8_t> EncodeTestJpeg(const Bitmap24& picture, JpegKind kind, int quality = 95);

} // namespace vistrel::test
