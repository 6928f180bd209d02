/*
 * Finds the orientation tag in a JPEG's bytes and turns bitmaps and rectangles by it. Reading
 * walks the segments by hand to the EXIF payload and leaves the tag to libexif; a failure on the
 * way gives orientation 1. Turning rests on one mapping, storedPoint, from upright to stored
 * coordinates, which apply uses to fill its result row by row and storedRect uses on two corners.
 */
#include "platform/raster/ExifOrientation.h"

#include <cstring>
#include <memory>

#include <libexif/exif-data.h>

namespace vistrel {

namespace {

// The payload of the APP1 segment that holds EXIF ("Exif\0\0" and the TIFF data),
// wherever it stands among the segments before the scan: after JFIF, a comment, XMP
// or a profile as editors write them. Empty when there is none within the data.
std::span<const std::uint8_t> exifPayload(std::span<const std::uint8_t> jpeg)
{
    static constexpr std::uint8_t kExifId[] = {'E', 'x', 'i', 'f', 0, 0};
    if (jpeg.size() < 2 || jpeg[0] != 0xFF || jpeg[1] != 0xD8)
        return {};
    std::size_t at = 2;
    while (at + 2 <= jpeg.size() && jpeg[at] == 0xFF) {
        const std::uint8_t marker = jpeg[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9 || at + 4 > jpeg.size()) // the scan, the end
            return {};
        // The length is big-endian and counts its own two bytes but not the marker: 16 means 14
        // bytes of payload at `at + 4` and the next marker at `at + 18`.
        const std::size_t length = std::size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
        if (length < 2 || length > jpeg.size() - at - 2)
            return {};
        const std::span<const std::uint8_t> payload = jpeg.subspan(at + 4, length - 2);
        if (marker == 0xE1 && payload.size() >= sizeof kExifId
            && std::memcmp(payload.data(), kExifId, sizeof kExifId) == 0)
            return payload;
        at += 2 + length;
    }
    return {};
}

} // namespace

ExifOrientation ExifOrientation::read(std::span<const std::uint8_t> jpeg)
{
    const std::span<const std::uint8_t> payload = exifPayload(jpeg);
    if (payload.empty())
        return ExifOrientation();
    // libexif takes the payload from its "Exif" header on.
    std::unique_ptr<ExifData, decltype(&exif_data_unref)> exif(
        exif_data_new_from_data(payload.data(), static_cast<unsigned>(payload.size())), exif_data_unref);
    if (!exif)
        return ExifOrientation();
    const ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    // exif_get_short reads two bytes, so the entry must hold at least one whole SHORT.
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || entry->size < 2)
        return ExifOrientation();
    return ExifOrientation(exif_get_short(entry->data, exif_data_get_byte_order(exif.get())));
}

Point ExifOrientation::storedPoint(int x, int y, int storedWidth, int storedHeight) const
{
    // The last column and row, so that mirroring stays in range. With value 6 and 4 x 3 stored
    // pixels, upright (0, 0) comes from (0, 2), the stored bottom left.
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
    // In a picture one pixel wide this point may lie outside; only its difference from `origin` is
    // used. For value 6 that is (0, -1), a step of minus one stride.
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
    // Right and bottom are exclusive, hence the last pixel inside. Turning can swap the corners,
    // so min and max sort them: for value 3 on 10 x 10, {0, 0, 2, 3} becomes {8, 7, 10, 10}.
    const Point b = storedPoint(upright.right - 1, upright.bottom - 1, storedWidth, storedHeight);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
}

} // namespace vistrel
