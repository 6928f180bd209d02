/*
 * Recognises a picture's format by comparing its first bytes with known signatures, and gives each
 * format a name. Most formats need one or two comparisons at fixed places; HEIF needs a walk
 * through the brands in its first box. Data too short for a signature simply fails to match, so
 * empty input comes out as Unknown.
 */
#include "platform/raster/PictureFormat.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace vistrel {

namespace {

bool startsWith(std::span<const std::uint8_t> data, std::string_view magic, std::size_t at = 0)
{
    // The length is tested first, so memcmp never runs past the end of short data.
    return data.size() >= at + magic.size() && std::memcmp(data.data() + at, magic.data(), magic.size()) == 0;
}

// An ISO base media file ("ftyp" box) whose major or a compatible brand is one libheif
// reads as HEIF.
bool isHeif(std::span<const std::uint8_t> data)
{
    if (!startsWith(data, "ftyp", 4))
        return false;
    static constexpr std::array<std::string_view, 9> kBrands{"heic", "heix", "heim", "heis", "hevc",
                                                             "hevx", "mif1", "msf1", "avif"};
    // The big-endian box size. Reading four bytes is fine without another check: finding "ftyp" at
    // 4 proved that there are at least 8.
    const std::size_t boxSize =
        (std::size_t(data[0]) << 24) | (std::size_t(data[1]) << 16) | (std::size_t(data[2]) << 8) | data[3];
    // Brands are looked for only inside the box and the data at hand. A box size of 24 has the
    // offsets 8, 16 and 20 tested; one below 12 leaves nothing to test.
    const std::size_t end = std::min(boxSize, data.size());
    // The major brand at 8, the minor version at 12, compatible brands from 16.
    for (std::size_t at = 8; at + 4 <= end; at += at == 8 ? 8 : 4)
        for (std::string_view brand : kBrands)
            if (startsWith(data, brand, at))
                return true;
    return false;
}

} // namespace

PictureFormat pictureFormatOf(std::span<const std::uint8_t> data)
{
    using namespace std::string_view_literals;
    if (startsWith(data, "\xFF\xD8\xFF"sv))
        return PictureFormat::Jpeg;
    if (startsWith(data, "BM"))
        return PictureFormat::Bmp;
    if (startsWith(data, "\x89PNG\r\n\x1A\n"sv))
        return PictureFormat::Png;
    // RIFF also holds other kinds of file, such as WAV, so the form type at 8 decides.
    if (startsWith(data, "RIFF") && startsWith(data, "WEBP", 8))
        return PictureFormat::Webp;
    if (startsWith(data, "GIF87a") || startsWith(data, "GIF89a"))
        return PictureFormat::Gif;
    // The sv suffix keeps the zero bytes, where a plain literal would end at the first one. II is
    // little-endian and MM big-endian; '*' is 42 for classic TIFF and '+' is 43 for BigTIFF.
    if (startsWith(data, "II*\0"sv) || startsWith(data, "MM\0*"sv) || startsWith(data, "II+\0"sv)
        || startsWith(data, "MM\0+"sv))
        return PictureFormat::Tiff;
    if (isHeif(data))
        return PictureFormat::Heif;
    return PictureFormat::Unknown;
}

const char* pictureFormatName(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Jpeg: return "JPEG";
    case PictureFormat::Bmp: return "BMP";
    case PictureFormat::Png: return "PNG";
    case PictureFormat::Webp: return "WebP";
    case PictureFormat::Gif: return "GIF";
    case PictureFormat::Tiff: return "TIFF";
    case PictureFormat::Heif: return "HEIF";
    case PictureFormat::Unknown: break;
    }
    // Standing after the switch instead of in a default lets compilers warn when a new format has
    // no case.
    return "unknown";
}

} // namespace vistrel
