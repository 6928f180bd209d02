#pragma once

#include "platform/raster/Bitmap.h"
#include "platform/raster/Picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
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

// Whether two bitmaps to be compared are of one size; a failure of the test if not.
inline bool sameSize(const Bitmap24& a, const Bitmap24& b)
{
    EXPECT_EQ(a.width(), b.width());
    EXPECT_EQ(a.height(), b.height());
    return a.width() == b.width() && a.height() == b.height();
}

// The largest difference of any channel of any pixel of two bitmaps of one size.
inline int maxDifference(const Bitmap24& a, const Bitmap24& b)
{
    if (!sameSize(a, b))
        return std::numeric_limits<int>::max();
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Rgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    return worst;
}

// The mean difference over every channel of every pixel of two bitmaps of one size.
inline double meanDifference(const Bitmap24& a, const Bitmap24& b)
{
    if (!sameSize(a, b))
        return std::numeric_limits<double>::infinity();
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < 3 * a.width(); ++x)
            sum += std::abs(int(a.row(y)[x]) - int(b.row(y)[x]));
    return sum / (3.0 * a.width() * a.height());
}

} // namespace vistrel::test
