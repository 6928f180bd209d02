/*
 * Scales part of a 32-bit paint buffer onto a 24-bit bitmap by nearest pixel. The source columns
 * are worked out once and reused for each row; an empty target or source area leaves the target
 * untouched.
 */
#include "picshow/PaintSnapshot.h"

#include <cstdint>
#include <vector>

namespace vistrel {

void SnapshotScaled(Bitmap24& target, const BitmapXrgb& source, const Rect& sourceArea)
{
    const int tw = target.width(), th = target.height();
    const int sw = sourceArea.width(), sh = sourceArea.height();
    if (target.isEmpty() || sw <= 0 || sh <= 0)
        return;
    // Source column per target column, -1 where it falls outside the buffer.
    std::vector<int> columns(tw);
    for (int x = 0; x < tw; ++x) {
        // Doubling both sides keeps the pixel centre in whole numbers: 8 source columns onto 4
        // give 1, 3, 5 and 7. The products are 64-bit so that large sizes do not overflow.
        const int sx = sourceArea.left + int((2 * std::int64_t(x) + 1) * sw / (2 * std::int64_t(tw)));
        columns[x] = sx >= 0 && sx < source.width() ? sx : -1;
    }
    for (int y = 0; y < th; ++y) {
        const int sy = sourceArea.top + int((2 * std::int64_t(y) + 1) * sh / (2 * std::int64_t(th)));
        if (sy < 0 || sy >= source.height())
            continue;
        const std::uint32_t* from = source.row(sy);
        std::uint8_t* to = target.row(y);
        for (int x = 0; x < tw; ++x) {
            if (columns[x] < 0)
                continue;
            const std::uint32_t p = from[columns[x]];
            // The three low bytes are stored lowest first; the top byte is dropped.
            to[3 * x] = std::uint8_t(p);
            to[3 * x + 1] = std::uint8_t(p >> 8);
            to[3 * x + 2] = std::uint8_t(p >> 16);
        }
    }
}

} // namespace vistrel
