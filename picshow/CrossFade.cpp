/*
 * Mixes two pictures row by row, with plain copies at the ends of the range.
 */
#include "picshow/CrossFade.h"

#include "picshow/BlendRow.h"
#include "platform/raster/CpuFeatures.h"
#include "platform/raster/StreamedRow.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vistrel {

void CrossFade(Bitmap24& dst, const Bitmap24& from, const Bitmap24& to, int percent)
{
    const std::size_t rowBytes = std::size_t(to.width()) * 3;
    // The row blenders accept only 1 to 99 percent. A picture already in `dst` needs no copy.
    if (percent <= 0 || percent >= 100) {
        const Bitmap24& shown = percent <= 0 ? from : to;
        if (&shown != &dst)
            for (int y = 0; y < to.height(); ++y)
                std::memcpy(dst.row(y), shown.row(y), rowBytes);
        return;
    }
#if defined(__x86_64__) || defined(__i386__)
    // Chosen on the first blend and kept for later calls.
    static const auto blendRow = UseAvx2() ? blendRowAvx2 : blendRowBaseline;
#else
    constexpr auto blendRow = blendRowBaseline;
#endif
    for (int y = 0; y < to.height(); ++y)
        blendRow(dst.row(y), from.row(y), to.row(y), rowBytes, percent);
    // Needed after the AVX2 rows, which store past the cache.
    finishStreamedRows();
}

} // namespace vistrel
