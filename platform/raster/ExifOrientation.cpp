#include "platform/raster/ExifOrientation.h"

#include <cstring>
#include <memory>

#include <libexif/exif-data.h>

namespace vistrel {

ExifOrientation ExifOrientation::read(std::span<const std::uint8_t> jpeg)
{
    // libexif finds the EXIF segment among the JPEG markers by itself.
    std::unique_ptr<ExifData, decltype(&exif_data_unref)> exif(
        exif_data_new_from_data(jpeg.data(), static_cast<unsigned>(jpeg.size())), exif_data_unref);
    if (!exif)
        return ExifOrientation();
    const ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || entry->size < 2)
        return ExifOrientation();
    return ExifOrientation(exif_get_short(entry->data, exif_data_get_byte_order(exif.get())));
}

Point ExifOrientation::storedPoint(int x, int y, int storedWidth, int storedHeight) const
{
    const int w = storedWidth - 1, h = storedHeight - 1;
    switch (value_) {
    case 2: return {w - x, y};
    case 3: return {w - x, h - y};
    case 4: return {x, h - y};
    case 5: return {y, x};
    case 6: return {y, h - x};
    case 7: return {w - y, h - x};
    case 8: return {w - y, x};
    default: return {x, y};
    }
}

Bitmap24 ExifOrientation::apply(Bitmap24 stored) const
{
    if (value_ == 1 || stored.isEmpty())
        return stored;
    const int sw = stored.width(), sh = stored.height();
    const int width = swapsAxes() ? sh : sw, height = swapsAxes() ? sw : sh;
    // Along an upright row the stored pixel moves by a fixed step.
    const Point origin = storedPoint(0, 0, sw, sh);
    const Point next = storedPoint(1, 0, sw, sh);
    const std::ptrdiff_t step = 3 * std::ptrdiff_t(next.x - origin.x)
                              + std::ptrdiff_t(next.y - origin.y) * std::ptrdiff_t(stored.stride());
    Bitmap24 upright = Bitmap24::uninitialized(width, height);
    for (int y = 0; y < height; ++y) {
        const Point start = storedPoint(0, y, sw, sh);
        const std::uint8_t* from = stored.row(start.y) + 3 * std::ptrdiff_t(start.x);
        std::uint8_t* to = upright.row(y);
        for (int x = 0; x < width; ++x, from += step, to += 3)
            std::memcpy(to, from, 3);
    }
    return upright;
}

Rect ExifOrientation::storedRect(const Rect& upright, int storedWidth, int storedHeight) const
{
    if (upright.isEmpty())
        return {};
    const Point a = storedPoint(upright.left, upright.top, storedWidth, storedHeight);
    const Point b = storedPoint(upright.right - 1, upright.bottom - 1, storedWidth, storedHeight);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
}

} // namespace vistrel
