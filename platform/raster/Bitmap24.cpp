/*
 * Allocates, copies, resizes and fills two pixel buffers, one with 3-byte pixels in padded rows
 * and one with a 32-bit word per pixel. The sized constructors go through resize(), which builds a
 * new block beside the old one and replaces the members last, so a size that is refused leaves the
 * bitmap as it was. A bitmap made with a zero side keeps its width and height but gets no pixel
 * memory.
 */
#include "platform/raster/Bitmap24.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace vistrel {

namespace {

void checkSize(int width, int height, std::size_t bytesPerRow)
{
    // The sides are tested before the product, so a negative height is never converted to a huge
    // unsigned factor. Both limits matter: 20000 x 20000 at 3 bytes passes the side test, but its
    // 1,200,000,000 bytes exceed kMaxBytes.
    if (width < 0 || height < 0 || width > Bitmap24::kMaxSide || height > Bitmap24::kMaxSide
        || bytesPerRow * std::size_t(height) > Bitmap24::kMaxBytes)
        throw std::length_error("a bitmap of " + std::to_string(width) + " x "
                                + std::to_string(height) + " pixels is too large");
}

void fillRow24(std::uint8_t* row, int from, int to, Rgb c)
{
    for (int x = from; x < to; ++x) {
        row[3 * x] = c.b;
        row[3 * x + 1] = c.g;
        row[3 * x + 2] = c.r;
    }
}

// The slack stays zero; the rows are left to the caller.
PixelMemory<std::uint8_t> allocateRows(std::size_t bytes)
{
    auto data = allocatePixelBytes(bytes + Bitmap24::kReadSlack);
    std::memset(data.get() + bytes, 0, Bitmap24::kReadSlack);
    return data;
}

} // namespace

Bitmap24::Bitmap24(int width, int height, Rgb fill)
{
    resize(width, height, fill);
}

Bitmap24 Bitmap24::clone() const
{
    Bitmap24 copy;
    copy.width_ = width_;
    copy.height_ = height_;
    copy.stride_ = stride_;
    // The copy spans the row padding too, but not the slack, which allocateRows() zeroes anew.
    if (data_) {
        copy.data_ = allocateRows(stride_ * height_);
        std::memcpy(copy.data_.get(), data_.get(), stride_ * height_);
    }
    return copy;
}

Bitmap24 Bitmap24::uninitialized(int width, int height)
{
    Bitmap24 bitmap;
    // A negative width wraps to a meaningless stride here; checkSize() throws on the width before
    // the stride is used.
    const std::size_t stride = strideFor(width);
    checkSize(width, height, stride);
    bitmap.width_ = width;
    bitmap.height_ = height;
    bitmap.stride_ = stride;
    if (width > 0 && height > 0)
        bitmap.data_ = allocateRows(stride * height);
    return bitmap;
}

Rgb Bitmap24::pixel(int x, int y) const
{
    // The caller keeps x inside the row, since row() asserts y alone.
    const std::uint8_t* p = row(y) + 3 * x;
    return {p[2], p[1], p[0]};
}

void Bitmap24::setPixel(int x, int y, Rgb c)
{
    std::uint8_t* p = row(y) + 3 * x;
    p[0] = c.b;
    p[1] = c.g;
    p[2] = c.r;
}

void Bitmap24::resize(int width, int height, Rgb fill)
{
    // With an unchanged size the pixels stay and `fill` is ignored.
    if (width == width_ && height == height_)
        return;
    const std::size_t stride = strideFor(width);
    checkSize(width, height, stride);
    PixelMemory<std::uint8_t> data;
    if (width > 0 && height > 0)
        data = allocateRows(stride * height);
    const int keepW = std::min(width, width_);
    const int keepH = std::min(height, height_);
    // Without memory there are no rows to write, even if the height is positive, as in 0 x 10.
    for (int y = 0; data && y < height; ++y) {
        std::uint8_t* dst = data.get() + std::size_t(y) * stride;
        int from = 0;
        if (y < keepH) {
            // row(y) still reads the old block through the old stride, so the members may change
            // only after this loop. Growing 4 x 2 to 6 x 3 copies 4 pixels in rows 0 and 1, fills
            // pixels 4 and 5 there, and fills row 2 whole.
            std::memcpy(dst, row(y), std::size_t(keepW) * 3);
            from = keepW;
        }
        fillRow24(dst, from, width, fill);
        // The new rows are uninitialized, so the padding is cleared here: 5 pixels take 15 bytes
        // of a 16-byte stride, leaving 1.
        std::memset(dst + 3 * std::size_t(width), 0, stride - 3 * std::size_t(width));
    }
    width_ = width;
    height_ = height;
    stride_ = stride;
    data_ = std::move(data);
}

void Bitmap24::fill(const Rect& area, Rgb c)
{
    // Clipping keeps the writes inside the rows; right and bottom are exclusive.
    const Rect r = IntersectRect(area, rect());
    for (int y = r.top; y < r.bottom; ++y)
        fillRow24(row(y), r.left, r.right, c);
}

BitmapXrgb::BitmapXrgb(int width, int height, Rgb fill)
{
    resize(width, height, fill);
}

void BitmapXrgb::resize(int width, int height, Rgb fill)
{
    if (width == width_ && height == height_)
        return;
    checkSize(width, height, std::size_t(width) * 4);
    PixelMemory<std::uint32_t> data;
    if (width > 0 && height > 0)
        data = allocatePixels<std::uint32_t>(std::size_t(width) * height);
    const int keepW = std::min(width, width_);
    const int keepH = std::min(height, height_);
    const std::uint32_t value = fill.toXrgb();
    for (int y = 0; data && y < height; ++y) {
        // The offset counts words, not bytes, and rows have no padding.
        std::uint32_t* dst = data.get() + std::size_t(y) * width;
        int from = 0;
        if (y < keepH) {
            std::memcpy(dst, row(y), std::size_t(keepW) * 4);
            from = keepW;
        }
        std::fill(dst + from, dst + width, value);
    }
    width_ = width;
    height_ = height;
    data_ = std::move(data);
}

void BitmapXrgb::fill(const Rect& area, Rgb c)
{
    const Rect r = IntersectRect(area, rect());
    const std::uint32_t value = c.toXrgb();
    for (int y = r.top; y < r.bottom; ++y)
        std::fill(row(y) + r.left, row(y) + r.right, value);
}

} // namespace vistrel
