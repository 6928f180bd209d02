#include "tests/platform/raster/ExifTestData.h"

namespace vistrel::test {

std::vector<std::uint8_t> withExifOrientation(const std::vector<std::uint8_t>& jpeg, int orientation,
                                              bool bigEndian)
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
    put16(unsigned(orientation));
    put16(0);
    put32(0);                  // no next directory

    const std::uint8_t exifId[] = {'E', 'x', 'i', 'f', 0, 0};
    const std::size_t length = 2 + sizeof exifId + tiff.size();
    std::vector<std::uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), {0xFF, 0xE1, std::uint8_t(length >> 8), std::uint8_t(length)});
    out.insert(out.end(), std::begin(exifId), std::end(exifId));
    out.insert(out.end(), tiff.begin(), tiff.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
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
