#pragma once

#include <algorithm>
#include <string>

namespace vistrel {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// A rectangle as (left, top, right, bottom), right and bottom exclusive: the pixels
// left <= x < right, top <= y < bottom. Copies may carry a negative width or height,
// which mirrors that axis; everything else treats such a rectangle as empty.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    constexpr Rect translated(int dx, int dy) const
    {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    constexpr bool contains(int x, int y) const
    {
        return x >= left && x < right && y >= top && y < bottom;
    }
    std::string toString() const;

    friend bool operator==(const Rect&, const Rect&) = default;
};

// The common part of two rectangles; all zero when they do not meet.
Rect IntersectRect(const Rect& a, const Rect& b);

} // namespace vistrel
