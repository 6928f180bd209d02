/*
 * Builds BMP files in memory, byte by byte, from a picture or from ready run-length data.
 * WriteTestBmp first settles the palette and the sizes of the header parts, because the offset of
 * the pixels stands in the file before them, then appends headers, masks, palette and rows in that
 * order. WriteRleBmp does the same for coded data, which it passes on unchanged. Both append
 * through put, so a changed field width shifts everything after it and must be matched in the
 * offset.
 */
#include "tests/platform/raster/BmpTestWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace vistrel::test {

namespace {

// Appends the low bytes of v, lowest first: 0x0102 in 2 bytes becomes 02 01.
void put(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

std::vector<Rgb> paletteOf(const Bitmap24& picture, int bitsPerPixel)
{
    std::vector<Rgb> palette;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (std::find(palette.begin(), palette.end(), picture.pixel(x, y)) == palette.end())
                palette.push_back(picture.pixel(x, y));
    // Indices beyond the limit would not fit in their bits and would spoil neighbouring pixels, so
    // the run ends here instead of giving a wrong file.
    if (palette.size() > (1u << bitsPerPixel)) {
        std::fprintf(stderr, "test BMP writer: too many colours for %d bits\n", bitsPerPixel);
        std::abort();
    }
    return palette;
}

void putRow(std::vector<std::uint8_t>& out, const Bitmap24& picture, int y,
            const BmpOptions& options, const std::vector<Rgb>& palette)
{
    const std::size_t start = out.size();
    const int bpp = options.bitsPerPixel;
    if (bpp <= 8) {
        std::uint32_t bits = 0;
        int count = 0;
        for (int x = 0; x < picture.width(); ++x) {
            // The palette was collected from this same picture, so the colour is found.
            const auto index = std::find(palette.begin(), palette.end(), picture.pixel(x, y))
                             - palette.begin();
            // The first pixel ends up in the highest bits: at 4 bits, indices 1 and 2 make the
            // byte 0x12. Depths of 1, 4 and 8 divide 8 evenly, so count meets 8 exactly.
            bits = bits << bpp | std::uint32_t(index);
            count += bpp;
            if (count == 8) {
                out.push_back(std::uint8_t(bits));
                bits = 0;
                count = 0;
            }
        }
        // A last byte that is only partly used keeps its pixels at the high end: three 1-bit
        // pixels 101 become 10100000.
        if (count > 0)
            out.push_back(std::uint8_t(bits << (8 - count)));
    } else {
        for (int x = 0; x < picture.width(); ++x) {
            const Rgb c = picture.pixel(x, y);
            // This form takes 4 bytes a pixel whatever bpp says, so it belongs with 32 bits.
            if (options.bitfields) {
                put(out, c.r | c.g << 8 | std::uint32_t(c.b) << 16, 4);
            } else {
                out.insert(out.end(), {c.b, c.g, c.r});
                if (bpp == 32)
                    out.push_back(0xA5); // unused byte, must be ignored
            }
        }
    }
    // Counted from the start of the row, not of the file, because the pixels may begin at an
    // offset that is no multiple of 4, such as 54.
    while ((out.size() - start) % 4 != 0)
        out.push_back(0);
}

} // namespace

std::vector<std::uint8_t> WriteTestBmp(const Bitmap24& picture, const BmpOptions& options)
{
    const int bpp = options.bitsPerPixel;
    const std::vector<Rgb> palette = bpp <= 8 ? paletteOf(picture, bpp) : std::vector<Rgb>();
    const std::uint32_t headerSize = options.coreHeader ? 12 : 40;
    const std::uint32_t masksSize = options.bitfields ? 12 : 0;
    const std::uint32_t entrySize = options.coreHeader ? 3 : 4;
    // The 12-byte header has no field for the number of colours, so its palette must be full size.
    // Three colours at 4 bits take 16 entries of 3 bytes there and put the pixels at 14 + 12 + 48
    // = 74; with the 40-byte header they take 3 entries of 4 bytes, giving 66.
    const std::uint32_t paletteCount = bpp <= 8 ? (options.coreHeader ? 1u << bpp : std::uint32_t(palette.size())) : 0;
    const std::uint32_t pixelOffset = 14 + headerSize + masksSize + paletteCount * entrySize;

    std::vector<std::uint8_t> out{'B', 'M'};
    put(out, 0, 4); // file size, not relied on
    put(out, 0, 4);
    put(out, pixelOffset, 4);
    put(out, headerSize, 4);
    if (options.coreHeader) {
        put(out, std::uint32_t(picture.width()), 2);
        put(out, std::uint32_t(picture.height()), 2);
        put(out, 1, 2);
        put(out, std::uint32_t(bpp), 2);
    } else {
        put(out, std::uint32_t(picture.width()), 4);
        // A negative height marks rows stored from the top down.
        put(out, std::uint32_t(options.topDown ? -picture.height() : picture.height()), 4);
        put(out, 1, 2);
        put(out, std::uint32_t(bpp), 2);
        put(out, options.bitfields ? 3 : 0, 4);
        put(out, 0, 4);
        put(out, 2835, 4);
        put(out, 2835, 4);
        put(out, bpp <= 8 ? paletteCount : 0, 4);
        put(out, 0, 4);
    }
    if (options.bitfields) {
        put(out, 0x0000FF, 4);
        put(out, 0x00FF00, 4);
        put(out, 0xFF0000, 4);
    }
    for (std::uint32_t i = 0; i < paletteCount; ++i) {
        // Entries beyond the picture's own colours are filler that no pixel refers to.
        const Rgb c = i < palette.size() ? palette[i] : Rgb{};
        out.insert(out.end(), {c.b, c.g, c.r});
        if (entrySize == 4)
            out.push_back(0);
    }
    for (int i = 0; i < picture.height(); ++i) {
        // Without topDown the bottom row of the picture comes first in the file.
        const int y = options.topDown ? i : picture.height() - 1 - i;
        putRow(out, picture, y, options, palette);
    }
    return out;
}

std::vector<std::uint8_t> WriteRleBmp(int width, int height, int bitsPerPixel,
                                      const std::vector<Rgb>& palette,
                                      const std::vector<std::uint8_t>& codedRows)
{
    const std::uint32_t pixelOffset = 14 + 40 + 4 * std::uint32_t(palette.size());
    std::vector<std::uint8_t> out{'B', 'M'};
    put(out, pixelOffset + std::uint32_t(codedRows.size()), 4);
    put(out, 0, 4);
    put(out, pixelOffset, 4);
    put(out, 40, 4);
    put(out, std::uint32_t(width), 4);
    put(out, std::uint32_t(height), 4);
    put(out, 1, 2);
    put(out, std::uint32_t(bitsPerPixel), 2);
    // Compression 1 is run-length coding for 8 bits and 2 the one for 4 bits.
    put(out, bitsPerPixel == 8 ? 1 : 2, 4);
    put(out, std::uint32_t(codedRows.size()), 4);
    put(out, 2835, 4);
    put(out, 2835, 4);
    put(out, std::uint32_t(palette.size()), 4);
    put(out, 0, 4);
    for (const Rgb& c : palette)
        out.insert(out.end(), {c.b, c.g, c.r, 0});
    // Nothing is checked or added, so the caller's data must hold its own end-of-row and
    // end-of-picture codes, and may be broken on purpose.
    out.insert(out.end(), codedRows.begin(), codedRows.end());
    return out;
}

} // namespace vistrel::test
