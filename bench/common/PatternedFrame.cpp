/*
 * Fills a frame with a byte pattern that wraps modulo 256, stepping 7 per byte and 13 per row.
 */
#include "bench/common/PatternedFrame.h"

namespace vistrel {

Bitmap24 patternedFrame(int width, int height, std::uint8_t seed)
{
    Bitmap24 frame(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = frame.row(y);
        for (int x = 0; x < 3 * width; ++x)
            row[x] = std::uint8_t(x * 7 + y * 13 + seed);
    }
    return frame;
}

} // namespace vistrel
