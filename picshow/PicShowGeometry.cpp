#include "picshow/PicShowGeometry.h"

#include "platform/raster/Arith.h"
#include "platform/raster/Copy.h"

#include <algorithm>
#include <cstdint>

namespace vistrel {

Rect FitRect(const Rect& source, const Rect& bounds)
{
    const int sw = source.width(), sh = source.height();
    const int bw = bounds.width(), bh = bounds.height();
    // A very wide or tall picture still fits as a line of one pixel, never of none.
    const auto scaled = [](int side, int to, int from, int bound) {
        return bound > 0 ? std::max(MulDiv(side, to, from), 1) : MulDiv(side, to, from);
    };
    int w, h;
    if (double(bh) / sh > double(bw) / sw) {
        w = bw;
        h = scaled(sh, bw, sw, bh);
    } else {
        w = scaled(sw, bh, sh, bw);
        h = bh;
    }
    const Rect fitted{0, 0, w, h};
    return fitted.translated(div(bw - w, 2) + bounds.left, div(bh - h, 2) + bounds.top);
}

Rect CenterRect(const Rect& source, const Rect& bounds)
{
    const Rect sized{0, 0, source.width(), source.height()};
    return sized.translated(bounds.left + div(bounds.width() - sized.width(), 2),
                            bounds.top + div(bounds.height() - sized.height(), 2));
}

int ScaledEdge(int edge, int sourceSize, int targetSize)
{
    // Target pixel t takes source pixel floor((2t + 1) * sourceSize / (2 * targetSize)),
    // so the edge lands on the ceiling of (2 * edge * targetSize - sourceSize) / (2 * sourceSize).
    // Rounding the scaled edge to the nearest pixel instead misses a pixel on every exact half.
    const std::int64_t numerator = 2 * std::int64_t(edge) * targetSize - sourceSize;
    const std::int64_t denominator = 2 * std::int64_t(sourceSize);
    const std::int64_t quotient = numerator / denominator;
    return int(quotient + (numerator % denominator > 0 ? 1 : 0));
}

void TileDraw(BitmapXrgb& surface, const Rect& area, const Bitmap24* tile, const Rect& limit)
{
    if (!tile || tile->isEmpty())
        return;
    const int tw = tile->width(), th = tile->height();
    const int rows = div(area.height(), th) + 1;
    const int columns = div(area.width(), tw) + 1;
    for (int row = 0; row < rows; ++row) {
        const int y = area.top + row * th;
        if (y >= limit.bottom || y + th <= limit.top)
            continue;
        for (int column = 0; column < columns; ++column) {
            const int x = area.left + column * tw;
            if (x >= limit.right || x + tw <= limit.left)
                continue;
            DrawBitmap(surface, x, y, *tile, limit);
        }
    }
}

} // namespace vistrel
