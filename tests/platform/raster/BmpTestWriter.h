#pragma once

#include "platform/raster/Bitmap.h"

#include <cstdint>
#include <vector>

namespace vistrel::test {

// Writes BMP files of the kinds the decoder reads, independently of EncodeBmp, so the
// decoder tests need no stored files. For 1, 4 and 8 bits the palette is the
// picture's distinct colours in order of appearance (there must be few enough).
struct BmpOptions {
    int bitsPerPixel = 24;
    bool topDown = false;
    bool coreHeader = false; // the 12-byte header with 3-byte palette entries
    bool bitfields = false;  // 32 bits with masks (red in the low byte, blue high)
};

std::vector<std::uint8_t> WriteTestBmp(const Bitmap24& picture, const BmpOptions& options);

// A run-length coded BMP (8 or 4 bits per pixel) around hand-made coded data.
std::vector<std::uint8_t> WriteRleBmp(int width, int height, int bitsPerPixel,
                                      const std::vector<Rgb>& palette,
                                      const std::vector<std::uint8_t>& codedRows);

} // namespace vistrel::test
