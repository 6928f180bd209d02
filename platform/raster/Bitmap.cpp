/*
 * Creates, copies, resizes and fills bitmaps for the two pixel formats instantiated at the end.
 * Sizes are checked before memory is allocated or borrowed rows are wrapped. The filling
 * constructor goes through resize(), which builds a separate bitmap through uninitialized() and
 * moves it in when complete.
 */
#include "platform/raster/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace vistrel {

namespace {

void checkSize(int width, int height, std::size_t bytesPerRow, int maxSide, std::size_t maxBytes)
{
    // The tests stop at the first that holds, so height is known not to be negative before it is
    // converted to an unsigned type.
    if (width < 0 || height < 0 || width > maxSide || height > maxSide
        || bytesPerRow * std::size_t(height) > maxBytes)
        throw std::length_error("a bitmap of " + std::to_string(width) + " x "
                                + std::to_string(height) + " pixels is too large");
}

// Room for `bytes` bytes of rows and the format's slack after them; the slack stays
// zero, the rows are left to the caller.
template <typename Format>
PixelMemory<typename Format::Sample> allocateRows(std::size_t bytes)
{
    using Sample = typename Format::Sample;
    PixelMemory<Sample> data = allocatePixels<Sample>((bytes + Format::kReadSlack) / sizeof(Sample));
    std::memset(reinterpret_cast<std::uint8_t*>(data.get()) + bytes, 0, Format::kReadSlack);
    return data;
}

} // namespace

template <typename Format>
Bitmap<Format>::Bitmap(int width, int height, Rgb fill)
{
    // The members start as a 0 x 0 bitmap, so nothing is kept and all the pixels get the fill
    // colour.
    resize(width, height, fill);
}

template <typename Format>
Bitmap<Format> Bitmap<Format>::clone() const
{
    Bitmap copy;
    copy.width_ = width_;
    copy.height_ = height_;
    copy.stride_ = stride_;
    // A bitmap with a zero side may have no rows, yet its dimensions are copied. The copy gets
    // memory of its own even when this bitmap borrows its rows.
    if (data_) {
        copy.data_ = allocateRows<Format>(stride_ * height_);
        std::memcpy(copy.data_.get(), data_.get(), stride_ * height_);
    }
    return copy;
}

template <typename Format>
Bitmap<Format> Bitmap<Format>::uninitialized(int width, int height)
{
    Bitmap bitmap;
    const std::size_t stride = strideFor(width);
    checkSize(width, height, stride, kMaxSide, kMaxBytes);
    bitmap.width_ = width;
    bitmap.height_ = height;
    bitmap.stride_ = stride;
    if (width > 0 && height > 0)
        bitmap.data_ = allocateRows<Format>(stride * height);
    return bitmap;
}

template <typename Format>
Bitmap<Format> Bitmap<Format>::borrowing(Sample* rows, int width, int height)
{
    Bitmap bitmap;
    bitmap.stride_ = strideFor(width);
    checkSize(width, height, bitmap.stride_, kMaxSide, kMaxBytes);
    bitmap.width_ = width;
    bitmap.height_ = height;
    bitmap.data_ = PixelMemory<Sample>(rows, PixelMemoryRelease::borrowed());
    return bitmap;
}

template <typename Format>
void Bitmap<Format>::resize(int width, int height, Rgb fill)
{
    // An unchanged size keeps the pixels and ignores the fill colour.
    if (width == width_ && height == height_)
        return;
    // If this throws, the old bitmap is still intact. A bitmap over borrowed rows ends up with
    // memory of its own and no longer writes to the lender's.
    Bitmap resized = uninitialized(width, height);
    const int keepW = std::min(width, width_);
    const int keepH = std::min(height, height_);
    const std::size_t rowBytes = Format::kPixelBytes * std::size_t(width);
    for (int y = 0; width > 0 && y < height; ++y) {
        Sample* dst = resized.row(y);
        int from = 0;
        if (y < keepH) {
            std::memcpy(dst, row(y), Format::kPixelBytes * std::size_t(keepW));
            from = keepW;
        }
        // From 4 x 3 to 6 x 2, both rows keep columns 0 to 3 and get columns 4 and 5 filled. Rows
        // below the old content are filled from column 0.
        Format::fill(dst, from, width, fill);
        // The new memory is uninitialized, so the padding after the pixels must be cleared as
        // well.
        std::memset(reinterpret_cast<std::uint8_t*>(dst) + rowBytes, 0, resized.stride_ - rowBytes);
    }
    *this = std::move(resized);
}

template <typename Format>
void Bitmap<Format>::fill(const Rect& area, Rgb c)
{
    // Clipping comes first because row() accepts only rows inside the bitmap; right and bottom are
    // exclusive.
    const Rect r = IntersectRect(area, rect());
    for (int y = r.top; y < r.bottom; ++y)
        Format::fill(row(y), r.left, r.right, c);
}

// The member templates are defined here, so another format needs its own instantiation here to be
// usable elsewhere.
template class Bitmap<Bgr24>;
template class Bitmap<Xrgb32>;

} // namespace vistrel
