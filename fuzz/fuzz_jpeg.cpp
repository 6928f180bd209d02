// DecodeJpeg on arbitrary bytes: it must either return a bitmap or throw PictureError.
#include "platform/raster/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const vistrel::Bitmap24 bitmap = vistrel::DecodeJpeg({data, size});
        if (bitmap.isEmpty())
            __builtin_trap(); // a success must deliver pixels
    } catch (const vistrel::PictureError&) {
    }
    return 0;
}
