/*
 * Stores one bit per pixel of a window, row by row, all clear at first. Coordinates are absolute
 * and may be negative; at() and set() subtract the window's corner and treat pixels outside as
 * clear or ignore them. That lets addRect() and of() pass shapes that stick out without clipping
 * them first.
 */
#include "tests/platform/raster/PixelMask.h"

#include <ostream>

namespace vistrel::test {

PixelMask::PixelMask(const Rect& window)
    : window_(window), bits_(std::size_t(window.width()) * std::size_t(window.height()))
{
}

bool PixelMask::at(int x, int y) const
{
    if (!window_.contains(x, y))
        return false;
    // For a window starting at (-8, -8) and 48 wide, pixel (0, 0) is bit 8 * 48 + 8 = 392.
    return bits_[std::size_t(y - window_.top) * window_.width() + std::size_t(x - window_.left)];
}

void PixelMask::set(int x, int y, bool value)
{
    if (window_.contains(x, y))
        bits_[std::size_t(y - window_.top) * window_.width() + std::size_t(x - window_.left)] = value;
}

void PixelMask::addRect(const Rect& r)
{
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            set(x, y, true);
}

PixelMask PixelMask::of(const Region& region, const Rect& window)
{
    PixelMask mask(window);
    for (const Region::Band& band : region.bands())
        for (int s = band.firstSpan; s < band.firstSpan + band.spanCount; ++s)
            mask.addRect({region.spans()[s].left, band.top, region.spans()[s].right, band.bottom});
    return mask;
}

std::string PixelMask::picture() const
{
    std::string text;
    for (int y = window_.top; y < window_.bottom; ++y) {
        for (int x = window_.left; x < window_.right; ++x)
            text += at(x, y) ? '#' : '.';
        text += '\n';
    }
    return text;
}

} // namespace vistrel::test
