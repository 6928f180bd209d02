// DecodeBmp on arbitrary bytes: it must either return a bitmap or throw PictureError.
// A decoded bitmap must survive a round trip through EncodeBmp unchanged.
#include "platform/raster/Picture.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const vistrel::Bitmap24 bitmap = vistrel::DecodeBmp({data, size});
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
