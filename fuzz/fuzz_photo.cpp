// The photo loads on arbitrary bytes: the EXIF orientation, the scaled decode with its
// resampling and the crop must each return pixels or throw PictureError; the details a
// caption shows (date, description, comment, position) read without throwing, within
// their bounds, into a line of text that is safe to draw. The first four bytes choose
// the fitted size and the visible rectangle.
#include "platform/raster/JpegDecoder.h"
#include "platform/raster/PhotoDetails.h"
#include "platform/raster/Picture.h"
#include "platform/text/CaptionText.h"

namespace {

void checkDetails(std::span<const std::uint8_t> jpeg)
{
    const vistrel::PhotoDetails details = vistrel::readPhotoDetails(jpeg);
    if (details.description.size() > vistrel::kPhotoTextLimit || details.comment.size() > vistrel::kPhotoTextLimit)
        __builtin_trap();
    if (details.taken && (details.taken->month < 1 || details.taken->month > 12 || details.taken->day < 1
                          || details.taken->day > 31))
        __builtin_trap();
    if (details.position && !(std::abs(details.position->latitude) <= 90 && std::abs(details.position->longitude) <= 180))
        __builtin_trap();
    const std::string line = vistrel::sanitizedCaption(details.describingText());
    for (const char c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            __builtin_trap(); // a control character left to draw
    // What the packer writes back reads back the same.
    const std::vector<std::uint8_t> segment = vistrel::exifSegmentFor(details);
    if (!segment.empty()) {
        std::vector<std::uint8_t> rewritten = {0xFF, 0xD8};
        rewritten.insert(rewritten.end(), segment.begin(), segment.end());
        if (vistrel::readPhotoDetails(rewritten).taken != details.taken)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const int width = 1 + data[0], height = 1 + data[1];
    const vistrel::Rect visible{data[2] - 64, data[3] - 64, data[2] + width, data[3] + height};
    const std::span<const std::uint8_t> jpeg(data + 4, size - 4);
    checkDetails(jpeg);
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
