#include "tests/platform/raster/ClaimingPictures.h"

#include "tests/platform/raster/BmpTestWriter.h"
#include "tests/platform/raster/PictureTestEncoder.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace vistrel::test {

namespace {

void putLittle(std::vector<std::uint8_t>& data, std::size_t at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        data[at + i] = std::uint8_t(value >> (8 * i));
}

void putBig(std::vector<std::uint8_t>& data, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        data[at + i] = std::uint8_t(value >> (24 - 8 * i));
}

// Where `what` first stands from `from` on; the first must be there, later ones give
// the size of the data when there are none.
std::size_t find(const std::vector<std::uint8_t>& data, std::string_view what, std::size_t from = 0)
{
    const auto at = std::search(data.begin() + std::ptrdiff_t(from), data.end(), what.begin(), what.end());
    if (at == data.end() && from == 0)
        throw std::logic_error("test picture without " + std::string(what));
    return std::size_t(at - data.begin());
}

RgbaPicture grey(int width, int height, std::uint8_t level = 128)
{
    return {width, height, std::vector<std::uint8_t>(4 * std::size_t(width) * height, level)};
}

std::vector<std::uint8_t> png(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> data = EncodeTestPng(grey(8, 8));
    putBig(data, 16, width);
    putBig(data, 20, height);
    putBig(data, 29, std::uint32_t(crc32(0, data.data() + 12, 17)));
    return data;
}

// Both the screen and the frame claim the size.
std::vector<std::uint8_t> gif(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> data = EncodeTestGif(grey(8, 8));
    putLittle(data, 6, width, 2);
    putLittle(data, 8, height, 2);
    // The image descriptor: the last 0x2C before the trailer.
    const std::size_t descriptor =
        data.size() - 1 - std::size_t(std::find(data.rbegin() + 1, data.rend(), 0x2C) - data.rbegin());
    putLittle(data, descriptor + 5, width, 2);
    putLittle(data, descriptor + 7, height, 2);
    return data;
}

// An animation's canvas: VP8X holds width - 1 and height - 1 in three bytes each.
std::vector<std::uint8_t> webp(std::uint32_t width, std::uint32_t height)
{
    const RgbaPicture first = grey(8, 8), second = grey(8, 8, 255);
    std::vector<std::uint8_t> data = EncodeTestWebp(first, &second);
    const std::size_t vp8x = find(data, "VP8X");
    putLittle(data, vp8x + 12, width - 1, 3);
    putLittle(data, vp8x + 15, height - 1, 3);
    return data;
}

// Little-endian, as libtiff writes here.
std::vector<std::uint8_t> tiff(std::uint32_t width, std::uint32_t height)
{
    TiffOptions options;
    options.lzw = false;
    std::vector<std::uint8_t> data = EncodeTestTiff(grey(8, 8), options);
    const std::size_t directory = data[4] | (data[5] << 8) | (data[6] << 16) | (std::size_t(data[7]) << 24);
    const int entries = data[directory] | (data[directory + 1] << 8);
    for (int i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + 12 * std::size_t(i);
        const int tag = data[entry] | (data[entry + 1] << 8);
        const int type = data[entry + 2];
        if (tag == 256 || tag == 257)
            putLittle(data, entry + 8, tag == 256 ? width : height, type == 3 ? 2 : 4);
    }
    return data;
}

// Every "ispe" property (the picture's and its tiles'): version and flags, then width
// and height.
std::vector<std::uint8_t> heif(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> data = EncodeTestHeif(grey(64, 64));
    for (std::size_t ispe = find(data, "ispe"); ispe < data.size(); ispe = find(data, "ispe", ispe + 1)) {
        putBig(data, ispe + 8, width);
        putBig(data, ispe + 12, height);
    }
    return data;
}

// 8 bits run-length coded: one run of 255 pixels, then the end of the picture.
std::vector<std::uint8_t> bmp(std::uint32_t width, std::uint32_t height)
{
    return WriteRleBmp(int(width), int(height), 8, {{128, 128, 128}}, {255, 0, 0, 1});
}

// Bytes after the picture that its decoder passes over: a "free" box in HEIF, bytes
// after the end elsewhere.
void pad(std::vector<std::uint8_t>& data, PictureFormat format, std::size_t size)
{
    if (data.size() >= size)
        return;
    const std::size_t start = data.size();
    data.resize(size);
    if (format == PictureFormat::Heif && size - start >= 8) {
        putBig(data, start, std::uint32_t(size - start));
        std::copy_n("free", 4, data.begin() + std::ptrdiff_t(start) + 4);
    }
}

} // namespace

std::vector<std::uint8_t> PictureClaiming(PictureFormat format, std::uint32_t width, std::uint32_t height,
                                          std::size_t size)
{
    std::vector<std::uint8_t> data;
    switch (format) {
    case PictureFormat::Png: data = png(width, height); break;
    case PictureFormat::Webp: data = webp(width, height); break;
    case PictureFormat::Gif: data = gif(width, height); break;
    case PictureFormat::Tiff: data = tiff(width, height); break;
    case PictureFormat::Heif: data = heif(width, height); break;
    case PictureFormat::Bmp: data = bmp(width, height); break;
    case PictureFormat::Jpeg:
    case PictureFormat::Unknown: throw std::logic_error("no claiming test picture of this kind");
    }
    pad(data, format, size);
    return data;
}

} // namespace vistrel::test
