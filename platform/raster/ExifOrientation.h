#pragma once

#include "platform/raster/Bitmap.h"
#include "platform/raster/Rect.h"

#include <cstdint>
#include <span>

namespace vistrel {

// The EXIF orientation of a photo, 1 to 8: how its stored pixels must be turned to
// stand upright. 1 is upright already, 2 mirrored left to right, 3 turned half way, 4
// mirrored top to bottom, 5 mirrored along the main diagonal, 6 to be turned a quarter
// clockwise (a phone held upright), 7 mirrored along the other diagonal, 8 to be turned
// a quarter anticlockwise.
class ExifOrientation {
public:
    // The orientation tag of JPEG data; 1 when it has none or it is unreadable.
    static ExifOrientation read(std::span<const std::uint8_t> jpeg);

    // Values outside 1 .. 8 are taken as 1.
    explicit ExifOrientation(int value = 1) : value_(value >= 1 && value <= 8 ? value : 1) {}

    int value() const { return value_; }
    // 5 to 8: the upright picture's width is the stored height.
    bool swapsAxes() const { return value_ >= 5; }

    // The stored bitmap turned upright.
    Bitmap24 apply(Bitmap24 stored) const;
    // The stored pixels that an upright rectangle shows, for a stored picture of
    // storedWidth x storedHeight.
    Rect storedRect(const Rect& upright, int storedWidth, int storedHeight) const;

private:
    // The stored pixel an upright pixel comes from.
    Point storedPoint(int x, int y, int storedWidth, int storedHeight) const;

    int value_;
};

} // namespace vistrel
