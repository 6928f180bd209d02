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
constexpr std::uint64_t kPixelFloor = std::uint64_t(1) << 24;
#endif
constexpr std::uint64_t kPixelsPerByte = 1024;
} // namespace

void checkClaimedPixels(PictureFormat format, std::uint64_t width, std::uint64_t height, std::size_t dataSize)
{
    const std::uint64_t limit = std::max(kPixelFloor, kPixelsPerByte * dataSize);
    if (width == 0 || height == 0)
        throw PictureError(std::string("the ") + pictureFormatName(format) + " picture has no pixels");
    const std::string claim = std::string("the ") + pictureFormatName(format) + " picture claims "
                            + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (width > std::uint64_t(Bitmap24::kMaxSide) || height > std::uint64_t(Bitmap24::kMaxSide)
        || width * height > limit)
        throw PictureError(claim + ", too many for its " + std::to_string(dataSize) + " bytes");
    // A well compressed file can hold more pixels than memory: the picture must fit a
    // bitmap, as a whole JPEG must.
    if (Bitmap24::strideFor(int(width)) * height > Bitmap24::kMaxBytes)
        throw PictureError(claim + ", more than the " + std::to_string(Bitmap24::kMaxBytes >> 20)
                           + " MB a picture may take in memory");
}

void rowOverBlack(const std::uint8_t* from, std::uint8_t* bgr, int width, bool bgra)
{
    const int red = bgra ? 2 : 0, blue = bgra ? 0 : 2;
    for (int x = 0; x < width; ++x, from += 4, bgr += 3) {
        const unsigned a = from[3];
        bgr[0] = std::uint8_t((from[blue] * a + 127) / 255);
        bgr[1] = std::uint8_t((from[1] * a + 127) / 255);
        bgr[2] = std::uint8_t((from[red] * a + 127) / 255);
    }
}

} // namespace vistrel
