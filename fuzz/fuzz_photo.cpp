// The photo loads on arbitrary bytes: the EXIF orientation, the scaled decode with its
// resampling and the crop must each return pixels or throw PictureError. The first four
// bytes choose the fitted size and the visible rectangle.
#include "platform/raster/JpegDecoder.h"
#include "platform/raster/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const int width = 1 + data[0], height = 1 + data[1];
    const vistrel::Rect visible{data[2] - 64, data[3] - 64, data[2] + width, data[3] + height};
    const std::span<const std::uint8_t> jpeg(data + 4, size - 4);
    try {
        const vistrel::Bitmap24 fitted = vistrel::decodeJpegFitted(jpeg, width, height);
        if (fitted.width() != width || fitted.height() != height)
            __builtin_trap(); // the size asked for, whichever way the photo was stored
    } catch (const vistrel::PictureError&) {
    }
    try {
        const vistrel::Bitmap24 part = vistrel::decodeJpegCrop(jpeg, visible);
        if (part.width() > visible.width() || part.height() > visible.height())
            __builtin_trap();
    } catch (const vistrel::PictureError&) {
    }
    return 0;
}
