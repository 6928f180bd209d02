// The loader on arbitrary bytes: the format chosen by content, the JPEG profile and
// EXIF orientation applied; it must return a picture or throw PictureError.
#include "platform/raster/Picture.h"
#include "platform/raster/PictureDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        if (vistrel::decodePicture({data, size}).isEmpty())
            __builtin_trap();
    } catch (const vistrel::PictureError&) {
    }
    return 0;
}
