#include "platform/raster/Picture.h"

#include "platform/raster/DecodedPicture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

// BMP files: a 14-byte file header, an info header (the 12-byte core form or the
// 40-byte form and its longer successors), a palette for 1, 4 and 8 bits per pixel,
// then rows padded to 4 bytes, bottom-up unless the height is negative, or run-length
// coded rows (RLE8, RLE4; always bottom-up). Every size the file states is checked
// against the bytes it holds before anything is allocated.

namespace vistrel {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;
// Run-length data can describe a blank picture of any size in a few bytes, so its claim
// is bounded as a JPEG's is: by a floor for usual sizes, beyond it by the data's size.
constexpr std::uint64_t kRlePixelFloor = std::uint64_t(1) << 24;
constexpr std::uint64_t kRlePixelsPerByte = 1024;

[[noreturn]] void fail(Message why) { throw PictureError(std::move(why)); }

[[noreturn]] void failTruncated() { fail({VISTREL_TEXT("PictureError", "the %1 picture is truncated"), {"BMP"}}); }

// Little-endian reads that refuse to go past the data.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

    std::uint8_t u8(std::size_t at) const { return std::uint8_t(get(at, 1)); }
    std::uint32_t u16(std::size_t at) const { return get(at, 2); }
    std::uint32_t u32(std::size_t at) const { return get(at, 4); }
    std::int32_t s32(std::size_t at) const { return std::int32_t(get(at, 4)); }

private:
    std::uint32_t get(std::size_t at, std::size_t n) const
    {
        if (at > data_.size() || data_.size() - at < n)
            failTruncated();
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < n; ++i)
            v |= std::uint32_t(data_[at + i]) << (8 * i);
        return v;
    }

    std::span<const std::uint8_t> data_;
};

struct BmpLayout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitsPerPixel = 0;
    bool runLength = false;
    std::uint32_t pixelOffset = 0;
    std::size_t rowBytes = 0;
    std::array<std::uint32_t, 3> masks{0xFF0000, 0xFF00, 0xFF}; // red, green, blue
    std::array<Rgb, 256> palette{};
};

// A channel of a 32-bit pixel by its mask, scaled to 0..255.
std::uint8_t maskedChannel(std::uint32_t pixel, std::uint32_t mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const std::uint64_t maxValue = mask >> shift;
    return std::uint8_t(((pixel & mask) >> shift) * std::uint64_t(255) / maxValue);
}

void readPalette(const ByteReader& in, std::size_t at, std::size_t entrySize,
                 std::uint32_t colorsUsed, BmpLayout& layout)
{
    const std::uint32_t maxColors = 1u << layout.bitsPerPixel;
    const std::uint32_t count = colorsUsed == 0 || colorsUsed > maxColors ? maxColors : colorsUsed;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = at + i * entrySize;
        layout.palette[i] = {in.u8(entry + 2), in.u8(entry + 1), in.u8(entry)};
    }
}

[[noreturn]] void failClaim(const BmpLayout& layout, std::size_t fileSize)
{
    fail({VISTREL_TEXT("PictureError", "the BMP picture claims %1 x %2 pixels, more than its %3 bytes hold"),
          {std::to_string(layout.width), std::to_string(layout.height), std::to_string(fileSize)}});
}

void checkRunLengthClaim(const BmpLayout& layout, std::size_t fileSize)
{
    const std::uint64_t pixels = std::uint64_t(layout.width) * std::uint64_t(layout.height);
    if (layout.pixelOffset > fileSize
        || pixels > std::max(kRlePixelFloor, kRlePixelsPerByte * (fileSize - layout.pixelOffset)))
        failClaim(layout, fileSize);
}

void checkRowsClaim(BmpLayout& layout, std::size_t fileSize)
{
    const int bpp = layout.bitsPerPixel;
    layout.rowBytes = (std::size_t(layout.width) * std::size_t(bpp) + 31) / 32 * 4;
    // The last row needs only its pixels, not its padding.
    const std::size_t lastRowBytes = (std::size_t(layout.width) * std::size_t(bpp) + 7) / 8;
    const std::size_t needed = layout.rowBytes * std::size_t(layout.height - 1) + lastRowBytes;
    if (layout.pixelOffset > fileSize || fileSize - layout.pixelOffset < needed)
        failClaim(layout, fileSize);
}

BmpLayout readLayout(std::span<const std::uint8_t> data)
{
    const ByteReader in(data);
    if (data.size() < 2 || data[0] != 'B' || data[1] != 'M')
        fail(VISTREL_TEXT("PictureError", "the BMP picture does not start with \"BM\""));
    BmpLayout layout;
    layout.pixelOffset = in.u32(10);
    const std::uint32_t headerSize = in.u32(kFileHeaderSize);
    std::uint32_t compression = kBiRgb;
    std::uint32_t colorsUsed = 0;
    std::int64_t height = 0;
    std::size_t paletteEntrySize = 4;
    if (headerSize == kCoreHeaderSize) {
        layout.width = int(in.u16(18));
        height = in.u16(20);
        layout.bitsPerPixel = int(in.u16(24));
        paletteEntrySize = 3;
    } else if (headerSize >= kInfoHeaderSize) {
        layout.width = in.s32(18);
        height = in.s32(22);
        layout.bitsPerPixel = int(in.u16(28));
        compression = in.u32(30);
        colorsUsed = in.u32(46);
    } else {
        fail({VISTREL_TEXT("PictureError", "the BMP picture has an unknown header of %1 bytes"), {std::to_string(headerSize)}});
    }
    layout.topDown = height < 0;
    height = height < 0 ? -height : height;
    if (layout.width <= 0 || height == 0 || layout.width > Bitmap24::kMaxSide
        || height > Bitmap24::kMaxSide)
        fail({VISTREL_TEXT("PictureError", "the BMP picture has an invalid size of %1 x %2 pixels"),
              {std::to_string(layout.width), std::to_string(height)}});
    layout.height = int(height);

    const int bpp = layout.bitsPerPixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        fail({VISTREL_TEXT("PictureError", "the BMP picture has %1 bits per pixel, which is not supported"),
              {std::to_string(bpp)}});
    layout.runLength = (compression == kBiRle8 && bpp == 8) || (compression == kBiRle4 && bpp == 4);
    if (compression == kBiBitfields && bpp == 32) {
        // The masks follow a 40-byte header, or sit inside a longer one at the same place.
        const std::size_t at = kFileHeaderSize + kInfoHeaderSize;
        layout.masks = {in.u32(at), in.u32(at + 4), in.u32(at + 8)};
    } else if (compression != kBiRgb && !layout.runLength) {
        fail({VISTREL_TEXT("PictureError", "the BMP picture is compressed (method %1) with %2 bits per pixel, "
                                           "which is not supported"),
              {std::to_string(compression), std::to_string(bpp)}});
    }
    if (layout.runLength && layout.topDown)
        fail(VISTREL_TEXT("PictureError", "the BMP picture is run-length compressed and top-down, which the format "
                                           "does not allow"));
    if (bpp <= 8)
        readPalette(in, kFileHeaderSize + headerSize, paletteEntrySize, colorsUsed, layout);
    if (layout.runLength)
        checkRunLengthClaim(layout, data.size());
    else
        checkRowsClaim(layout, data.size());
    checkClaimedPixels(PictureFormat::Bmp, std::uint64_t(layout.width), std::uint64_t(layout.height), data.size());
    return layout;
}

void decodeRow(const BmpLayout& layout, const std::uint8_t* in, std::uint8_t* out)
{
    const int width = layout.width;
    switch (layout.bitsPerPixel) {
    case 24:
        std::memcpy(out, in, 3 * std::size_t(width));
        return;
    case 32:
        for (int x = 0; x < width; ++x, in += 4, out += 3) {
            const std::uint32_t p = in[0] | in[1] << 8 | in[2] << 16 | std::uint32_t(in[3]) << 24;
            out[0] = maskedChannel(p, layout.masks[2]);
            out[1] = maskedChannel(p, layout.masks[1]);
            out[2] = maskedChannel(p, layout.masks[0]);
        }
        return;
    default: {
        const int bpp = layout.bitsPerPixel;
        const int perByte = 8 / bpp;
        const unsigned mask = (1u << bpp) - 1;
        for (int x = 0; x < width; ++x, out += 3) {
            const int shift = 8 - bpp * (x % perByte + 1);
            const Rgb c = layout.palette[(in[x / perByte] >> shift) & mask];
            out[0] = c.b;
            out[1] = c.g;
            out[2] = c.r;
        }
    }
    }
}

// Run-length coded rows, bottom-up: pairs of a count and a value, where a zero count
// starts an escape (end of line, end of bitmap, a move right and up, or a literal run
// padded to 16 bits). A run past the row's end is cut there rather than wrapped, and
// pixels the data skips keep the palette's first colour, as if their index were 0.
// Data that ends before the end of the bitmap is marked and before the top row is
// passed is truncated. The data is read once without a bitmap to find that out before
// the bitmap, which the header alone sizes, is allocated.
class RunLengthReader {
public:
    RunLengthReader(const BmpLayout& layout, std::span<const std::uint8_t> data)
        : layout_(layout), data_(data), in_(data)
    {
    }

    // Reads the data into `bitmap`, or only checks it with none.
    void read(Bitmap24* bitmap)
    {
        bitmap_ = bitmap;
        x_ = 0;
        y_ = 0;
        at_ = layout_.pixelOffset;
        while (y_ < layout_.height) {
            const unsigned count = in_.u8(at_);
            const unsigned value = in_.u8(at_ + 1);
            at_ += 2;
            if (count > 0)
                putRun(count, value);
            else if (value == kEndOfLine)
                newLine();
            else if (value == kEndOfBitmap)
                return;
            else if (value == kMove)
                move();
            else
                putLiteral(value);
        }
    }

private:
    static constexpr unsigned kEndOfLine = 0;
    static constexpr unsigned kEndOfBitmap = 1;
    static constexpr unsigned kMove = 2;

    // The index of pixel i of a run or literal whose bytes start at `bytes`.
    unsigned indexAt(const std::uint8_t* bytes, unsigned i) const
    {
        if (layout_.bitsPerPixel == 8)
            return bytes[i];
        return i % 2 == 0 ? bytes[i / 2] >> 4 : bytes[i / 2] & 0x0F;
    }

    // Puts `count` pixels from the index source, cut at the row's end.
    template <typename IndexOf>
    void put(unsigned count, IndexOf indexOf)
    {
        const unsigned n = std::min(count, unsigned(layout_.width - x_));
        if (bitmap_) {
            std::uint8_t* out = bitmap_->row(layout_.height - 1 - y_) + 3 * std::size_t(x_);
            for (unsigned i = 0; i < n; ++i, out += 3) {
                const Rgb c = layout_.palette[indexOf(i)];
                out[0] = c.b;
                out[1] = c.g;
                out[2] = c.r;
            }
        }
        x_ += int(n);
    }

    void putRun(unsigned count, unsigned value)
    {
        const std::uint8_t pair[2] = {std::uint8_t(value), std::uint8_t(value)};
        put(count, [&](unsigned i) { return indexAt(pair, i % 2); });
    }

    void putLiteral(unsigned count)
    {
        const std::size_t bytes = layout_.bitsPerPixel == 8 ? count : (count + 1) / 2;
        if (data_.size() - at_ < bytes)
            failTruncated();
        const std::uint8_t* literal = data_.data() + at_;
        put(count, [&](unsigned i) { return indexAt(literal, i); });
        at_ += (bytes + 1) & ~std::size_t(1);
    }

    void newLine()
    {
        x_ = 0;
        ++y_;
    }

    void move()
    {
        const int dx = in_.u8(at_);
        const int dy = in_.u8(at_ + 1);
        at_ += 2;
        x_ = std::min(x_ + dx, layout_.width);
        y_ += dy;
    }

    const BmpLayout& layout_;
    std::span<const std::uint8_t> data_;
    ByteReader in_;
    std::size_t at_ = 0;
    Bitmap24* bitmap_ = nullptr;
    int x_ = 0;
    int y_ = 0; // counted from the bottom row
};

// One row by pixels, the others copied from it: a blank picture may be very large.
void fillWith(Bitmap24& bitmap, Rgb c)
{
    std::uint8_t* first = bitmap.row(0);
    for (int x = 0; x < bitmap.width(); ++x) {
        first[3 * x] = c.b;
        first[3 * x + 1] = c.g;
        first[3 * x + 2] = c.r;
    }
    for (int y = 1; y < bitmap.height(); ++y)
        std::memcpy(bitmap.row(y), first, 3 * std::size_t(bitmap.width()));
}

Bitmap24 newBitmap(const BmpLayout& layout)
{
    try {
        return Bitmap24::uninitialized(layout.width, layout.height);
    } catch (const std::length_error&) {
        fail({VISTREL_TEXT("PictureError", "the %1 picture of %2 x %3 pixels is too large for memory"),
              {"BMP", std::to_string(layout.width), std::to_string(layout.height)}});
    }
}

void putU16(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
void putU32(std::uint8_t* p, std::uint32_t v)
{
    putU16(p, v);
    putU16(p + 2, v >> 16);
}

} // namespace

Bitmap24 DecodeBmp(std::span<const std::uint8_t> data)
{
    const BmpLayout layout = readLayout(data);
    if (layout.runLength) {
        RunLengthReader reader(layout, data);
        reader.read(nullptr);
        Bitmap24 bitmap = newBitmap(layout);
        fillWith(bitmap, layout.palette[0]);
        reader.read(&bitmap);
        return bitmap;
    }
    Bitmap24 bitmap = newBitmap(layout);
    for (int y = 0; y < layout.height; ++y) {
        const std::uint8_t* in = data.data() + layout.pixelOffset + layout.rowBytes * std::size_t(y);
        decodeRow(layout, in, bitmap.row(layout.topDown ? y : layout.height - 1 - y));
    }
    return bitmap;
}

std::vector<std::uint8_t> EncodeBmp(const Bitmap24& bitmap)
{
    if (bitmap.isEmpty())
        throw PictureError(VISTREL_TEXT("PictureError", "an empty picture cannot be saved as BMP"));
    const std::size_t rowBytes = Bitmap24::strideFor(bitmap.width());
    const std::size_t pixelOffset = kFileHeaderSize + kInfoHeaderSize;
    const std::size_t imageBytes = rowBytes * std::size_t(bitmap.height());
    std::vector<std::uint8_t> out(pixelOffset + imageBytes, 0);
    std::uint8_t* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    putU32(p + 2, std::uint32_t(out.size()));
    putU32(p + 10, std::uint32_t(pixelOffset));
    putU32(p + 14, kInfoHeaderSize);
    putU32(p + 18, std::uint32_t(bitmap.width()));
    putU32(p + 22, std::uint32_t(bitmap.height()));
    putU16(p + 26, 1);
    putU16(p + 28, 24);
    putU32(p + 34, std::uint32_t(imageBytes));
    putU32(p + 38, 2835); // 72 dots per inch
    putU32(p + 42, 2835);
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint8_t* row = p + pixelOffset + rowBytes * std::size_t(bitmap.height() - 1 - y);
        std::memcpy(row, bitmap.row(y), 3 * std::size_t(bitmap.width())); // padding stays 0
    }
    return out;
}

void SaveBmp(const Bitmap24& bitmap, const std::string& path)
{
    const std::vector<std::uint8_t> bytes = EncodeBmp(bitmap);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (out)
        out.close();
    if (!out)
        throw PictureError({VISTREL_TEXT("PictureError", "cannot write \"%1\": %2"), {path, std::strerror(errno)}});
}

} // namespace vistrel
