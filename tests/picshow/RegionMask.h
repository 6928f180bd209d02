#pragma once

#include "platform/raster/Region.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vistrel::test {

// Which pixels of a small frame a region (or a reference) holds; compared as a whole
// and printed as a picture when a test fails.
class Mask {
public:
    Mask(int width, int height) : width_(width), height_(height), bits_(width * height, 0) {}

    static Mask of(const Region& region, int width, int height)
    {
        Mask mask(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                mask.set(x, y, region.contains(x, y));
        return mask;
    }

    template <typename Predicate>
    static Mask where(int width, int height, Predicate inside)
    {
        Mask mask(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                mask.set(x, y, inside(x, y));
        return mask;
    }

    int width() const { return width_; }
    int height() const { return height_; }
    bool at(int x, int y) const { return bits_[y * width_ + x] != 0; }
    void set(int x, int y, bool on = true) { bits_[y * width_ + x] = on; }
    // Sets the part of (left, top, right, bottom) inside the frame.
    void fill(int left, int top, int right, int bottom)
    {
        for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y)
            for (int x = std::max(left, 0); x < std::min(right, width_); ++x)
                set(x, y);
    }
    bool isEmpty() const { return count() == 0; }
    int count() const
    {
        int n = 0;
        for (char b : bits_)
            n += b;
        return n;
    }

    // One text line per row, '#' inside, '.' outside.
    std::string picture() const
    {
        std::string text = "\n";
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x)
                text += at(x, y) ? '#' : '.';
            text += '\n';
        }
        return text;
    }

    friend bool operator==(const Mask&, const Mask&) = default;

private:
    int width_;
    int height_;
    std::vector<char> bits_;
};

} // namespace vistrel::test
