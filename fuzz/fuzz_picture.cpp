// The loader on arbitrary bytes: the format chosen by content, the JPEG profile and
// EXIF orientation applied; it must return a picture or throw PictureError. The size
// read from the header alone must be the size the decode gives.
#include "platform/raster/Picture.h"
#include "platform/raster/PictureDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vistrel::Rect decoded;
    try {
        decoded = vistrel::decodePicture({data, size}).rect();
        if (decoded.isEmpty())
            __builtin_trap();
    } catch (const vistrel::PictureError&) {
    }
    try {
        const vistrel::Rect bounds = vistrel::uprightBounds({data, size});
        if (!decoded.isEmpty() && bounds != decoded)
            __builtin_trap();
    } catch (const vistrel::PictureError&) {
    }
    return 0;
}
