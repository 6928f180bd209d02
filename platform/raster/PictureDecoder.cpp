/*
 * Picks a decoder by content and brings its result to one form: upright, in sRGB and without
 * transparency. decodePicture is the full path, and the fitted and cropped variants fall back on
 * it for formats other than JPEG. For a JPEG they read the header first, let the caller's function
 * work out a rectangle from the upright size, and hand that to a decoder that need not produce the
 * whole picture.
 */
#include "platform/raster/PictureDecoder.h"

#include "platform/raster/ColorProfile.h"
#include "platform/raster/Copy.h"
#include "platform/raster/DecodedPicture.h"
#include "platform/raster/JpegDecoder.h"
#include "platform/raster/Picture.h"
#include "platform/raster/Resampler.h"

#include <string_view>

namespace vistrel {

namespace {

DecodedPicture decodeStored(std::span<const std::uint8_t> data)
{
    switch (pictureFormatOf(data)) {
    case PictureFormat::Jpeg: {
        // DecodeJpeg gives pixels alone, so the profile and the orientation are taken from the
        // header in a separate pass.
        JpegHeader header = readJpegHeader(data);
        return {DecodeJpeg(data), std::move(header.iccProfile), header.orientation};
    }
    case PictureFormat::Bmp: return {DecodeBmp(data), {}, ExifOrientation()};
    case PictureFormat::Png: return decodePng(data);
    case PictureFormat::Webp: return decodeWebp(data);
    case PictureFormat::Gif: return decodeGif(data);
    case PictureFormat::Tiff: return decodeTiff(data);
    case PictureFormat::Heif: return decodeHeif(data);
    case PictureFormat::Unknown: break;
    }
    throw PictureError(VISTREL_TEXT("PictureError", "the data is not a picture of a known kind (JPEG, BMP, PNG, WebP, "
                                                     "GIF, TIFF or HEIC)"));
}

// A PNG's size from its first chunk, which must be IHDR.
Rect pngBounds(std::span<const std::uint8_t> data)
{
    // 8 bytes of signature, 8 of chunk length and type, 8 of width and height: 24 bytes hold all
    // that is read here.
    constexpr std::size_t kIhdrEnd = 8 + 8 + 8;
    if (data.size() < kIhdrEnd || std::string_view(reinterpret_cast<const char*>(data.data()) + 12, 4) != "IHDR")
        throw PictureError("the PNG picture has no header chunk");
    // PNG numbers are big-endian: the bytes 00 00 07 80 give 1920.
    const auto big = [&](std::size_t at) {
        return std::uint32_t(data[at]) << 24 | std::uint32_t(data[at + 1]) << 16 | std::uint32_t(data[at + 2]) << 8 |
               std::uint32_t(data[at + 3]);
    };
    const std::uint32_t width = big(16), height = big(20);
    // Comes before the casts below, as an int holds only values up to 2147483647.
    checkClaimedPixels(PictureFormat::Png, width, height, data.size());
    return {0, 0, int(width), int(height)};
}

} // namespace

Rect uprightBounds(std::span<const std::uint8_t> data)
{
    switch (pictureFormatOf(data)) {
    case PictureFormat::Jpeg: {
        const JpegHeader header = readJpegHeader(data);
        return {0, 0, header.uprightWidth(), header.uprightHeight()};
    }
    case PictureFormat::Png: return pngBounds(data);
    // These formats are decoded in full just to learn their size, so asking for the bounds and
    // then decoding does the work twice.
    default: return decodePicture(data).rect();
    }
}

Bitmap24 decodePicture(std::span<const std::uint8_t> data, Rgb matte)
{
    DecodedPicture picture = decodeStored(data);
    // The order matters: the profile describes the stored colours, so they are converted before
    // the matte is mixed in; otherwise the matte would be converted too. Turning comes last, on
    // the finished pixels.
    convertToSrgb(picture.bitmap, picture.iccProfile);
    layOver(picture, matte);
    return picture.orientation.apply(std::move(picture.bitmap));
}

Bitmap24 decodePictureFitted(std::span<const std::uint8_t> data, const UprightRect& fit, Rgb matte)
{
    if (pictureFormatOf(data) == PictureFormat::Jpeg) {
        const JpegHeader header = readJpegHeader(data);
        const Rect size = fit(header.uprightWidth(), header.uprightHeight());
        // With an empty rectangle a JPEG goes on to the full decode below, where `fit` is called a
        // second time, so it should give the same answer for the same size.
        if (!size.isEmpty())
            return decodeJpegFitted(data, size.width(), size.height());
    }
    Bitmap24 whole = decodePicture(data, matte);
    const Rect size = fit(whole.width(), whole.height());
    // An unchanged size skips the resampling. Only the rectangle's width and height count here,
    // not its position.
    if (size.isEmpty() || (size.width() == whole.width() && size.height() == whole.height()))
        return whole;
    return resampled(whole, size.width(), size.height());
}

Bitmap24 decodePictureCrop(std::span<const std::uint8_t> data, const UprightRect& visible, Rgb matte)
{
    if (pictureFormatOf(data) == PictureFormat::Jpeg) {
        const JpegHeader header = readJpegHeader(data);
        return decodeJpegCrop(data, visible(header.uprightWidth(), header.uprightHeight()));
    }
    Bitmap24 whole = decodePicture(data, matte);
    // A rectangle reaching 10 pixels past the left edge loses those 10 columns, so the result can
    // be smaller than what `visible` asked for.
    const Rect part = IntersectRect(visible(whole.width(), whole.height()), whole.rect());
    if (part == whole.rect())
        return whole;
    Bitmap24 cropped(part.width(), part.height());
    // Source and destination have the same size, so this copies pixels one to one without scaling.
    StretchBlt(cropped, cropped.rect(), whole, part);
    return cropped;
}

} // namespace vistrel
