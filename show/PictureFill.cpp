/*
 * Works out how a photo fills a screen of another shape and composes the result. resolvedFill
 * turns Auto into crop or blur from the share cropPercent says would be lost, decodedSizeFor gives
 * the size to decode at, and filledPicture cuts the decoded picture or lays it over a blurred
 * cover. They are meant to run in that order, with the resolved mode passed to the last two.
 */
#include "show/PictureFill.h"

#include "picshow/PicShowGeometry.h"
#include "platform/raster/BlurredCover.h"

#include <algorithm>
#include <cstring>

namespace vistrel {

namespace {

// `part` of `source` copied into a bitmap of its own.
Bitmap24 copied(const Bitmap24& source, const Rect& part)
{
    // Uninitialized memory will do because the loop writes every pixel. Rows are copied one by
    // one, at 3 bytes a pixel, as `part` may be narrower than the source.
    Bitmap24 out = Bitmap24::uninitialized(part.width(), part.height());
    for (int y = 0; y < part.height(); ++y)
        std::memcpy(out.row(y), source.row(part.top + y) + 3 * std::ptrdiff_t(part.left), 3 * std::size_t(part.width()));
    return out;
}

} // namespace

double cropPercent(int pictureWidth, int pictureHeight, int screenWidth, int screenHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0 || screenWidth <= 0 || screenHeight <= 0)
        return 0;
    const double picture = double(pictureWidth) / pictureHeight, screen = double(screenWidth) / screenHeight;
    // Covering the screen loses the ratio of the two aspects: 3:2 on 16:9 gives 100 * (1 - 1.5 /
    // 1.778), about 15.6. Equal shapes lose 0.
    return 100 * (1 - std::min(picture, screen) / std::max(picture, screen));
}

FillMode resolvedFill(FillMode mode, int maxCrop, int pictureWidth, int pictureHeight, int screenWidth,
                      int screenHeight)
{
    if (mode != FillMode::Auto)
        return mode;
    return cropPercent(pictureWidth, pictureHeight, screenWidth, screenHeight) <= maxCrop ? FillMode::Crop
                                                                                          : FillMode::Blur;
}

Rect decodedSizeFor(FillMode fill, int pictureWidth, int pictureHeight, const Rect& screen)
{
    const Rect fitted = FitRect({0, 0, pictureWidth, pictureHeight}, screen);
    if (fill != FillMode::Crop)
        return {0, 0, fitted.width(), fitted.height()};
    // Scaled by the larger of the two factors, rounded up, so it covers both sides.
    const int sw = screen.width(), sh = screen.height();
    // Compares the aspects by cross-multiplying in 64 bits, without rounding or int overflow. For
    // 3000x2000 on 1920x1080, 3240000 is not above 3840000, so the width becomes 1920 and the
    // height 1280.
    if (std::int64_t(pictureWidth) * sh > std::int64_t(sw) * pictureHeight)
        return {0, 0, int((std::int64_t(pictureWidth) * sh + pictureHeight - 1) / pictureHeight), sh};
    return {0, 0, sw, int((std::int64_t(pictureHeight) * sw + pictureWidth - 1) / pictureWidth)};
}

Bitmap24 filledPicture(Bitmap24 decoded, FillMode fill, int screenWidth, int screenHeight)
{
    const Rect screen{0, 0, screenWidth, screenHeight};
    if (decoded.isEmpty() || screen.isEmpty() || fill == FillMode::Letterbox || fill == FillMode::Auto)
        return decoded;
    if (decoded.width() == screenWidth && decoded.height() == screenHeight)
        return decoded; // nothing to cut and nothing around it
    if (fill == FillMode::Crop) {
        // A 1920x1280 picture on 1920x1080 keeps the middle 1080 rows. The intersection keeps the
        // copy inside a picture that is smaller than the screen.
        const Rect part = IntersectRect(CenterRect(screen, decoded.rect()), decoded.rect());
        return copied(decoded, part);
    }
    Bitmap24 out = Bitmap24::uninitialized(screenWidth, screenHeight);
    const Rect place = IntersectRect(CenterRect(decoded.rect(), screen), screen);
    // `out` starts uninitialized, so the cover has to be drawn around `place` before the picture's
    // own rows complete it.
    drawBlurredCover(out, decoded, place);
    // The same area in the picture's coordinates. Were the picture 100 pixels over the screen's
    // left edge, place.left would be 0 and from.left 100.
    const Rect from = place.translated(-CenterRect(decoded.rect(), screen).left, -CenterRect(decoded.rect(), screen).top);
    for (int y = 0; y < place.height(); ++y)
        std::memcpy(out.row(place.top + y) + 3 * std::ptrdiff_t(place.left),
                    decoded.row(from.top + y) + 3 * std::ptrdiff_t(from.left), 3 * std::size_t(place.width()));
    return out;
}

} // namespace vistrel
