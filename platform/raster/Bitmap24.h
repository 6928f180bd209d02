#pragma once

#include "platform/raster/Color.h"
#include "platform/raster/PixelMemory.h"
#include "platform/raster/Rect.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace vistrel {

// A 24-bit bitmap: row y is a byte array in which pixel x occupies bytes 3x (blue),
// 3x + 1 (green) and 3x + 2 (red); rows are padded to a multiple of 4 bytes, so the
// memory can be wrapped by an image of another library without copying. The bitmap
// owns its rows; copies are explicit (clone()).
class Bitmap24 {
public:
    static constexpr int kMaxSide = 65535;
    static constexpr std::size_t kMaxBytes = std::size_t(1) << 30;
    // Bytes allocated past the last row, so that a pixel can be read as one 4-byte word
    // even at the very end (the copy loops rely on it).
    static constexpr std::size_t kReadSlack = 4;

    Bitmap24() = default;
    // Throws std::length_error past kMaxSide or kMaxBytes.
    Bitmap24(int width, int height, Rgb fill = {});
    Bitmap24(Bitmap24&&) noexcept = default;
    Bitmap24& operator=(Bitmap24&&) noexcept = default;
    Bitmap24(const Bitmap24&) = delete;
    Bitmap24& operator=(const Bitmap24&) = delete;

    Bitmap24 clone() const;
    // A bitmap whose pixels the caller is about to overwrite (a decoder): the memory
    // is not touched here, so a large one costs nothing until it is written.
    static Bitmap24 uninitialized(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t stride() const { return stride_; }
    bool isEmpty() const { return width_ == 0 || height_ == 0; }
    Rect rect() const { return {0, 0, width_, height_}; }

    std::uint8_t* row(int y)
    {
        assert(y >= 0 && y < height_);
        return data_.get() + std::size_t(y) * stride_;
    }
    const std::uint8_t* row(int y) const
    {
        assert(y >= 0 && y < height_);
        return data_.get() + std::size_t(y) * stride_;
    }
    std::uint8_t* bits() { return data_.get(); }
    const std::uint8_t* bits() const { return data_.get(); }

    Rgb pixel(int x, int y) const;
    void setPixel(int x, int y, Rgb c);

    // Keeps the old content at the top left and fills added area with `fill`.
    void resize(int width, int height, Rgb fill = {});
    // Fills the part of `area` inside the bitmap.
    void fill(const Rect& area, Rgb c);

    static std::size_t strideFor(int width) { return (std::size_t(width) * 3 + 3) & ~std::size_t(3); }

private:
    int width_ = 0;
    int height_ = 0;
    std::size_t stride_ = 0;
    PixelMemory<std::uint8_t> data_;
};

// The paint buffer in the display's pixel format: 32-bit 0x00RRGGBB per pixel.
class BitmapXrgb {
public:
    BitmapXrgb() = default;
    BitmapXrgb(int width, int height, Rgb fill = {});
    BitmapXrgb(BitmapXrgb&&) noexcept = default;
    BitmapXrgb& operator=(BitmapXrgb&&) noexcept = default;
    BitmapXrgb(const BitmapXrgb&) = delete;
    BitmapXrgb& operator=(const BitmapXrgb&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t stride() const { return std::size_t(width_) * 4; }
    bool isEmpty() const { return width_ == 0 || height_ == 0; }
    Rect rect() const { return {0, 0, width_, height_}; }

    std::uint32_t* row(int y)
    {
        assert(y >= 0 && y < height_);
        return data_.get() + std::size_t(y) * width_;
    }
    const std::uint32_t* row(int y) const
    {
        assert(y >= 0 && y < height_);
        return data_.get() + std::size_t(y) * width_;
    }
    std::uint32_t* bits() { return data_.get(); }
    const std::uint32_t* bits() const { return data_.get(); }

    void resize(int width, int height, Rgb fill = {});
    void fill(const Rect& area, Rgb c);

private:
    int width_ = 0;
    int height_ = 0;
    PixelMemory<std::uint32_t> data_;
};

} // namespace vistrel
