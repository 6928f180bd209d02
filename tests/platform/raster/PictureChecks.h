#pragma once

#include "platform/raster/Bitmap.h"
#include "platform/raster/Picture.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

namespace vistrel::test {

// The text of the PictureError that `decode` raises; empty when it raises none.
inline std::string pictureErrorOf(const std::function<void()>& decode)
{
    try {
        decode();
    } catch (const PictureError& e) {
        return e.what();
    }
    return "";
}

// The largest difference of any channel of any pixel of two bitmaps of one size.
inline int maxDifference(const Bitmap24& a, const Bitmap24& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Rgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    return worst;
}

} // namespace vistrel::test
