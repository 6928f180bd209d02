#pragma once

#include "platform/raster/Bitmap.h"

#include <algorithm>
#include <cstdint>

namespace vistrel::test {

// A picture whose pixels encode their own coordinates (and a tag), so a test can tell
// where each pixel of a frame came from.
inline Bitmap24 codedBitmap(int width, int height, std::uint8_t tag)
{
    Bitmap24 b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.setPixel(x, y, {std::uint8_t(x), std::uint8_t(y), tag});
    return b;
}

// The read slack past the last row, marked so that a write past the rows shows.
constexpr std::uint8_t kSlackGuard = 0xEE;

inline void guardSlack(Bitmap24& b)
{
    std::fill_n(b.bits() + b.stride() * std::size_t(b.height()), Bitmap24::kReadSlack, kSlackGuard);
}

inline bool slackIntact(const Bitmap24& b)
{
    const std::uint8_t* slack = b.bits() + b.stride() * std::size_t(b.height());
    return std::all_of(slack, slack + Bitmap24::kReadSlack, [](auto v) { return v == kSlackGuard; });
}

} // namespace vistrel::test
