// DecodeBmp on arbitrary bytes: it must either return a bitmap or throw PictureError.
// A decoded bitmap must survive a round trip through EncodeBmp unchanged. Run-length
// data decodes a blank picture of millions of pixels from a few bytes; the round trip
// of those would only slow the search, so it is left to pictures of usual sizes.
#include "platform/raster/Picture.h"

#include <cstring>

namespace {
constexpr long kRoundTripPixels = 1 << 20;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const vistrel::Bitmap24 bitmap = vistrel::DecodeBmp({data, size});
        if (long(bitmap.width()) * bitmap.height() > kRoundTripPixels)
            return 0;
        const vistrel::Bitmap24 again = vistrel::DecodeBmp(vistrel::EncodeBmp(bitmap));
        if (again.width() != bitmap.width() || again.height() != bitmap.height())
            __builtin_trap();
        for (int y = 0; y < bitmap.height(); ++y)
            if (std::memcmp(again.row(y), bitmap.row(y), 3 * std::size_t(bitmap.width())) != 0)
                __builtin_trap();
    } catch (const vistrel::PictureError&) {
    }
    return 0;
}
