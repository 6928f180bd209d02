/*
 * Builds altered copies of a JPEG for tests by splicing marker segments between its start marker
 * and the rest of its bytes. The orientation builder first assembles a small TIFF block in the
 * chosen byte order, then picks the splice point and wraps the block as a segment. The input is
 * only read; each result is a new vector.
 */
#include "tests/platform/raster/ExifTestData.h"

#include <stdexcept>
#include <string>

namespace vistrel::test {

namespace {

// A marker segment: the marker, its length, then the payload.
void putSegment(std::vector<std::uint8_t>& out, std::uint8_t marker, const std::string& payload)
{
    // The length counts its own two bytes but not the marker, and goes high byte first whatever
    // order the TIFF block uses: the 32-byte EXIF payload gives 34, written 00 22.
    const std::size_t length = 2 + payload.size();
    out.insert(out.end(), {0xFF, marker, std::uint8_t(length >> 8), std::uint8_t(length)});
    out.insert(out.end(), payload.begin(), payload.end());
}

} // namespace

std::vector<std::uint8_t> withExifOrientation(const std::vector<std::uint8_t>& jpeg, int orientation,
                                              bool bigEndian, ExifPlace place)
{
    std::vector<std::uint8_t> tiff;
    auto put16 = [&](unsigned v) {
        const std::uint8_t hi = std::uint8_t(v >> 8), lo = std::uint8_t(v);
        tiff.insert(tiff.end(), bigEndian ? std::initializer_list<std::uint8_t>{hi, lo}
                                          : std::initializer_list<std::uint8_t>{lo, hi});
    };
    auto put32 = [&](unsigned v) {
        bigEndian ? (put16(v >> 16), put16(v & 0xFFFF)) : (put16(v & 0xFFFF), put16(v >> 16));
    };
    tiff.insert(tiff.end(), {std::uint8_t(bigEndian ? 'M' : 'I'), std::uint8_t(bigEndian ? 'M' : 'I')});
    put16(42);
    put32(8);                  // the first directory follows the header
    put16(1);                  // one entry:
    put16(0x0112);             // orientation,
    put16(3);                  // SHORT,
    put32(1);                  // one of them,
    // A SHORT sits in the first two bytes of the four-byte value field in either byte order, so
    // the zero padding follows it.
    put16(unsigned(orientation));
    put16(0);
    put32(0);                  // no next directory

    // The explicit size keeps the two zero bytes, at which a plain literal would end.
    const std::string exifId("Exif\0\0", 6);
    std::size_t at = 2;
    if (place != ExifPlace::First) {
        if (jpeg.size() < 6 || jpeg[2] != 0xFF || jpeg[3] != 0xE0)
            throw std::logic_error("test JPEG without a JFIF segment first");
        // Two bytes of start marker and two of segment marker precede the counted length, so a
        // length of 16 gives offset 20.
        at = 4 + (std::size_t(jpeg[4]) << 8 | jpeg[5]);
    }
    std::vector<std::uint8_t> out(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(at));
    // This segment shares marker 0xE1 with the EXIF one, so only the payload's identifier tells
    // them apart.
    if (place == ExifPlace::AfterXmp)
        putSegment(out, 0xE1,
                   std::string("http://ns.adobe.com/xap/1.0/\0", 29) + "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>");
    if (place != ExifPlace::First)
        putSegment(out, 0xFE, "Created with GIMP");
    putSegment(out, 0xE1, exifId + std::string(tiff.begin(), tiff.end()));
    out.insert(out.end(), jpeg.begin() + std::ptrdiff_t(at), jpeg.end());
    return out;
}

} // namespace vistrel::test

namespace vistrel::test {

std::vector<std::uint8_t> withSegment(const std::vector<std::uint8_t>& jpeg, const std::vector<std::uint8_t>& segment)
{
    std::vector<std::uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), segment.begin(), segment.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

std::vector<std::uint8_t> commentSegment(const std::string& text)
{
    const std::size_t length = 2 + text.size();
    std::vector<std::uint8_t> segment = {0xFF, 0xFE, std::uint8_t(length >> 8), std::uint8_t(length)};
    segment.insert(segment.end(), text.begin(), text.end());
    return segment;
}

} // namespace vistrel::test
