#pragma once

#include "platform/raster/Rect.h"
#include "platform/raster/Region.h"

#include <ostream>
#include <string>
#include <vector>

namespace vistrel::test {

// The slow, obviously right model of a region: one boolean per pixel of a small window.
class PixelMask {
public:
    explicit PixelMask(const Rect& window);

    const Rect& window() const { return window_; }
    bool at(int x, int y) const;
    void set(int x, int y, bool value);
    void addRect(const Rect& r);

    // The region's pixels inside the window, read from its bands.
    static PixelMask of(const Region& region, const Rect& window);
    // The pixels of the window for which `inside(x, y)` holds.
    template <typename Predicate>
    static PixelMask where(const Rect& window, Predicate inside);

    // The mask as rows of '#' and '.', for failure messages.
    std::string picture() const;
    friend bool operator==(const PixelMask&, const PixelMask&) = default;

private:
    Rect window_;
    std::vector<bool> bits_;
};

template <typename Predicate>
PixelMask PixelMask::where(const Rect& window, Predicate inside)
{
    PixelMask mask(window);
    for (int y = window.top; y < window.bottom; ++y)
        for (int x = window.left; x < window.right; ++x)
            mask.set(x, y, inside(x, y));
    return mask;
}

// So that gtest prints a mismatching mask as a picture.
inline void PrintTo(const PixelMask& mask, std::ostream* out) { *out << "\n" << mask.picture(); }

} // namespace vistrel::test
