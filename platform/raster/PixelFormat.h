#pragma once

#include "platform/raster/Color.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vistrel {

// How the pixels of a Bitmap are laid out in its rows.

// 24 bits a pixel: pixel x occupies bytes 3x (blue), 3x + 1 (green) and 3x + 2 (red);
// rows are padded to a multiple of 4 bytes, so the memory can be wrapped by an image of
// another library without copying. Four bytes are allocated past the last row, so that
// a pixel can be read as one 4-byte word even at the very end (the copy loops rely on it).
struct Bgr24 {
    using Sample = std::uint8_t;
    static constexpr std::size_t kPixelBytes = 3;
    static constexpr std::size_t kReadSlack = 4;

    static constexpr std::size_t strideFor(int width) { return (std::size_t(width) * 3 + 3) & ~std::size_t(3); }
    static Rgb get(const Sample* row, int x) { return {row[3 * x + 2], row[3 * x + 1], row[3 * x]}; }
    static void set(Sample* row, int x, Rgb c)
    {
        row[3 * x] = c.b;
        row[3 * x + 1] = c.g;
        row[3 * x + 2] = c.r;
    }
    // A frame's worth of pixels at a time (a new frame is filled before it is drawn on):
    // grey by memset, any other colour by copies of the pixels already filled, doubling.
    static void fill(Sample* row, int from, int to, Rgb c)
    {
        if (to <= from)
            return;
        Sample* start = row + 3 * std::size_t(from);
        const std::size_t bytes = 3 * std::size_t(to - from);
        if (c.r == c.g && c.g == c.b) {
            std::memset(start, c.r, bytes);
            return;
        }
        set(start, 0, c);
        for (std::size_t done = 3; done < bytes; done *= 2)
            std::memcpy(start + done, start, std::min(done, bytes - done));
    }
};

// The display's pixel format: 32 bits a pixel, 0x00RRGGBB, rows unpadded.
struct Xrgb32 {
    using Sample = std::uint32_t;
    static constexpr std::size_t kPixelBytes = 4;
    static constexpr std::size_t kReadSlack = 0;

    static constexpr std::size_t strideFor(int width) { return std::size_t(width) * 4; }
    static Rgb get(const Sample* row, int x)
    {
        return {std::uint8_t(row[x] >> 16), std::uint8_t(row[x] >> 8), std::uint8_t(row[x])};
    }
    static void set(Sample* row, int x, Rgb c) { row[x] = c.toXrgb(); }
    static void fill(Sample* row, int from, int to, Rgb c) { std::fill(row + from, row + to, c.toXrgb()); }
};

} // namespace vistrel
