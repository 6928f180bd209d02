#include "picshow/RotateOnto.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vistrel {

void RotateOnto(Bitmap24& dst, const Bitmap24& src, int pivotX, int pivotY, double angle)
{
    const double sinA = double(std::sin(static_cast<long double>(angle)));
    const double cosA = double(std::cos(static_cast<long double>(angle)));
    const int width = std::min(dst.width(), src.width());
    const int height = std::min(dst.height(), src.height());
    const unsigned srcWidth = unsigned(src.width());
    const unsigned srcHeight = unsigned(src.height());

    // The column terms dx cos and dx sin are the same for every row.
    std::vector<double> columnCos(width), columnSin(width);
    for (int x = 0; x < width; ++x) {
        columnCos[x] = double(x - pivotX) * cosA;
        columnSin[x] = double(x - pivotX) * sinA;
    }
    for (int y = 0; y < height; ++y) {
        const double rowSin = double(y - pivotY) * sinA;
        const double rowCos = double(y - pivotY) * cosA;
        std::uint8_t* out = dst.row(y);
        for (int x = 0; x < width; ++x) {
            const int sx = roundHalfEven(columnCos[x] - rowSin) + pivotX;
            const int sy = roundHalfEven(columnSin[x] + rowCos) + pivotY;
            if (unsigned(sx) >= srcWidth || unsigned(sy) >= srcHeight)
                continue;
            const std::uint8_t* in = src.row(sy) + 3 * sx;
            out[3 * x] = in[0];
            out[3 * x + 1] = in[1];
            out[3 * x + 2] = in[2];
        }
    }
}

} // namespace vistrel
