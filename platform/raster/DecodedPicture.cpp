/*
 * Bounds the pixel count a picture claims, stores decoded rows as colours plus an optional alpha
 * plane, and flattens that plane onto a matte. The size check belongs before the bitmap is
 * allocated; rows follow, and layOver comes last because it uses up the alpha. An empty plane
 * stands for a fully opaque picture throughout.
 */
#include "platform/raster/DecodedPicture.h"

#include "platform/raster/Picture.h"

#include <algorithm>

namespace vistrel {

namespace {
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
// A fuzzing build takes a smaller floor, so that its search is not spent decoding the
// blank pictures of millions of pixels that a few bytes of lossless data describe.
constexpr std::uint64_t kPixelFloor = std::uint64_t(1) << 20;
#else
// The floor decides for data up to 16384 bytes (16384 * 1024 = 2^24); beyond that the limit grows
// with the data.
constexpr std::uint64_t kPixelFloor = std::uint64_t(1) << 24;
#endif
constexpr std::uint64_t kPixelsPerByte = 1024;
} // namespace

Message TooManyPixels(const std::string& format, std::uint64_t width, std::uint64_t height, std::size_t dataSize)
{
    return {VISTREL_TEXT("PictureError", "the %1 picture claims %2 x %3 pixels, too many for its %4 bytes"),
            {format, std::to_string(width), std::to_string(height), std::to_string(dataSize)}};
}

void checkClaimedPixels(PictureFormat format, std::uint64_t width, std::uint64_t height, std::size_t dataSize)
{
    const std::uint64_t limit = std::max(kPixelFloor, kPixelsPerByte * dataSize);
    if (width == 0 || height == 0)
        throw PictureError({VISTREL_TEXT("PictureError", "the %1 picture has no pixels"), {pictureFormatName(format)}});
    // The sides are tested before the product, so two huge claims cannot wrap round to a small
    // pixel count, and the width is small enough for the int cast below.
    if (width > std::uint64_t(Bitmap24::kMaxSide) || height > std::uint64_t(Bitmap24::kMaxSide)
        || width * height > limit)
        throw PictureError(TooManyPixels(pictureFormatName(format), width, height, dataSize));
    // A well compressed file can hold more pixels than memory: the picture must fit a
    // bitmap, as a whole JPEG must.
    if (Bitmap24::strideFor(int(width)) * height > Bitmap24::kMaxBytes)
        throw PictureError({VISTREL_TEXT("PictureError", "the %1 picture claims %2 x %3 pixels, more than the %4 MB "
                                                         "a picture may take in memory"),
                            {pictureFormatName(format), std::to_string(width), std::to_string(height),
                             std::to_string(Bitmap24::kMaxBytes >> 20)}});
}

std::uint8_t* alphaPlane(DecodedPicture& picture)
{
    // Filling with 255 keeps the pixels stored before the first transparent one opaque.
    if (picture.alpha.empty())
        picture.alpha.assign(std::size_t(picture.bitmap.width()) * std::size_t(picture.bitmap.height()), 255);
    return picture.alpha.data();
}

void storeRgbaRow(DecodedPicture& picture, int y, const std::uint8_t* from, bool bgra)
{
    const int red = bgra ? 2 : 0, blue = bgra ? 0 : 2;
    const int width = picture.bitmap.width();
    std::uint8_t* bgr = picture.bitmap.row(y);
    for (int x = 0; x < width; ++x, from += 4, bgr += 3) {
        bgr[0] = from[blue];
        bgr[1] = from[1];
        bgr[2] = from[red];
        // Opaque pixels are not written and rely on the plane's initial 255, so each row is
        // expected to be stored once.
        if (from[3] != 255)
            alphaPlane(picture)[std::size_t(y) * std::size_t(width) + std::size_t(x)] = from[3];
    }
}

void layOver(DecodedPicture& picture, Rgb matte)
{
    if (picture.alpha.empty())
        return;
    Bitmap24& bitmap = picture.bitmap;
    const std::uint8_t* alpha = picture.alpha.data();
    // In the bitmap's byte order, blue first, so that index c matches the byte being blended.
    const unsigned under[3] = {matte.b, matte.g, matte.r};
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint8_t* bgr = bitmap.row(y);
        // Alpha advances without a stride because its rows are packed, while each bitmap row is
        // fetched anew. Adding 127 rounds to nearest: colour 10 at alpha 128 over 20 gives (1280 +
        // 2540 + 127) / 255 = 15, where plain division would give 14.
        for (int x = 0; x < bitmap.width(); ++x, ++alpha)
            for (int c = 0; c < 3; ++c, ++bgr)
                *bgr = std::uint8_t((*bgr * *alpha + under[c] * (255u - *alpha) + 127) / 255);
    }
    picture.alpha = {};
}

} // namespace vistrel
