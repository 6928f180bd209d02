#include "picshow/CrossFade.h"

#include "picshow/BlendRow.h"
#include "platform/raster/CpuFeatures.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vistrel {

void CrossFade(Bitmap24& dst, const Bitmap24& src, int percent)
{
    if (percent <= 0)
        return;
    const std::size_t rowBytes = std::size_t(src.width()) * 3;
    if (percent >= 100) {
        for (int y = 0; y < src.height(); ++y)
            std::memcpy(dst.row(y), src.row(y), rowBytes);
        return;
    }
#if defined(__x86_64__) || defined(__i386__)
    static const auto blendRow = UseAvx2() ? blendRowAvx2 : blendRowBaseline;
#else
    constexpr auto blendRow = blendRowBaseline;
#endif
    for (int y = 0; y < src.height(); ++y)
        blendRow(dst.row(y), src.row(y), rowBytes, percent);
}

} // namespace vistrel
