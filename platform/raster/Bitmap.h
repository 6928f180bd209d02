#pragma once

#include "platform/raster/Color.h"
#include "platform/raster/PixelFormat.h"
#include "platform/raster/PixelMemory.h"
#include "platform/raster/Rect.h"

#include <cassert>
#include <cstddef>
#include <cstdint>

namespace vistrel {

// A bitmap whose rows hold pixels laid out as `Format` says (PixelFormat.h). The bitmap
// owns its rows; copies are explicit (clone()).
template <typename Format>
class Bitmap {
public:
    using Sample = typename Format::Sample;
    static constexpr int kMaxSide = 65535;
    static constexpr std::size_t kMaxBytes = std::size_t(1) << 30;
    // Bytes allocated (and zeroed) past the last row.
    static constexpr std::size_t kReadSlack = Format::kReadSlack;

    Bitmap() = default;
    // Throws std::length_error past kMaxSide or kMaxBytes.
    Bitmap(int width, int height, Rgb fill = {});
    Bitmap(Bitmap&&) noexcept = default;
    Bitmap& operator=(Bitmap&&) noexcept = default;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    Bitmap clone() const;
    // A bitmap whose pixels the caller is about to overwrite (a decoder): the memory
    // is not touched here, so a large one costs nothing until it is written.
    static Bitmap uninitialized(int width, int height);
    // A bitmap over rows another owner keeps (a shared-memory image the display reads),
    // strideFor(width) apart with kReadSlack bytes after them; it never frees them, and
    // must not outlive them.
    static Bitmap borrowing(Sample* rows, int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // Bytes from one row to the next.
    std::size_t stride() const { return stride_; }
    bool isEmpty() const { return width_ == 0 || height_ == 0; }
    Rect rect() const { return {0, 0, width_, height_}; }

    Sample* row(int y)
    {
        assert(y >= 0 && y < height_);
        return data_.get() + std::size_t(y) * (stride_ / sizeof(Sample));
    }
    const Sample* row(int y) const
    {
        assert(y >= 0 && y < height_);
        return data_.get() + std::size_t(y) * (stride_ / sizeof(Sample));
    }
    Sample* bits() { return data_.get(); }
    const Sample* bits() const { return data_.get(); }

    Rgb pixel(int x, int y) const { return Format::get(row(y), x); }
    void setPixel(int x, int y, Rgb c) { Format::set(row(y), x, c); }

    // Keeps the old content at the top left and fills added area with `fill`.
    void resize(int width, int height, Rgb fill = {});
    // Fills the part of `area` inside the bitmap.
    void fill(const Rect& area, Rgb c);

    static std::size_t strideFor(int width) { return Format::strideFor(width); }

private:
    int width_ = 0;
    int height_ = 0;
    std::size_t stride_ = 0;
    PixelMemory<Sample> data_;
};

using Bitmap24 = Bitmap<Bgr24>;
// The paint buffer, in the display's pixel format.
using BitmapXrgb = Bitmap<Xrgb32>;

extern template class Bitmap<Bgr24>;
extern template class Bitmap<Xrgb32>;

} // namespace vistrel
