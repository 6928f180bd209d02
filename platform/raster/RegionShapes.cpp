#include "platform/raster/Region.h"

#include "platform/raster/RegionBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

// The shape constructors. Curved and slanted edges are sampled at pixel centres: a
// pixel belongs to the shape when its centre (x + 0.5, y + 0.5) lies inside.

namespace vistrel {

namespace {

// Leftmost pixel whose centre lies at or right of the edge position `x`.
int firstPixelFrom(double x) { return int(std::ceil(x - 0.5)); }

__extension__ using Wide = unsigned __int128;

// Whether a pixel centre lies in the ellipse of full size ew x eh, given its offsets
// from the ellipse's centre doubled (so they are whole numbers): exact, no rounding.
bool insideEllipse(std::int64_t dx2, std::int64_t dy2, std::int64_t ew, std::int64_t eh)
{
    const Wide w2 = Wide(ew * ew), h2 = Wide(eh * eh);
    return Wide(dx2 * dx2) * h2 + Wide(dy2 * dy2) * w2 <= w2 * h2;
}

// How many pixels row i of a rounded rectangle (counted from the nearer horizontal
// edge, i < eh / 2) gives up at each side to a corner ellipse of ew x eh.
int cornerInset(int ew, int eh, int i)
{
    const std::int64_t dy2 = eh - 2 * std::int64_t(i) - 1;
    auto inside = [&](int j) { return insideEllipse(ew - 2 * std::int64_t(j) - 1, dy2, ew, eh); };
    // A floating-point first guess, settled by the exact test.
    const double rx = ew / 2.0, ry = eh / 2.0, dy = dy2 / 2.0;
    const double dx = rx * std::sqrt(std::max(0.0, 1.0 - (dy / ry) * (dy / ry)));
    int j = std::clamp(firstPixelFrom(rx - dx), 0, ew / 2);
    while (j > 0 && inside(j - 1))
        --j;
    while (j < ew / 2 && !inside(j))
        ++j;
    return j;
}

} // namespace

Region Region::rect(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    RegionBuilder builder;
    const Span span{left, right};
    if (left < right)
        builder.addBand(top, bottom, {&span, 1});
    return builder.take();
}

Region Region::roundRect(int left, int top, int right, int bottom, int ellipseWidth,
                         int ellipseHeight)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    const int width = right - left;
    const int height = bottom - top;
    const int ew = std::min(std::abs(ellipseWidth), width);
    const int eh = std::min(std::abs(ellipseHeight), height);
    if (ew < 2 || eh < 2)
        return rect(left, top, right, bottom);

    // Row i from the top (and its twin from the bottom) is inset by the corner
    // ellipse where it passes through the ellipse's upper (lower) half.
    std::vector<int> inset(std::size_t((height + 1) / 2));
    for (int i = 0; i < eh / 2 && i < int(inset.size()); ++i)
        inset[std::size_t(i)] = cornerInset(ew, eh, i);
    RegionBuilder builder;
    for (int i = 0; i < height; ++i) {
        const int fromEdge = inset[std::size_t(std::min(i, height - 1 - i))];
        const Span span{left + fromEdge, right - fromEdge};
        if (span.left < span.right)
            builder.addBand(top + i, top + i + 1, {&span, 1});
    }
    return builder.take();
}

Region Region::polygon(std::span<const Point> points)
{
    if (points.size() < 3)
        return {};
    int minY = points[0].y, maxY = points[0].y;
    for (const Point& p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    struct Crossing {
        double x;
        int winding;
    };
    std::vector<Crossing> crossings;
    std::vector<Span> spans;
    RegionBuilder builder;
    for (int y = minY; y < maxY; ++y) {
        // Where the row's centre line crosses each edge, and in which direction.
        const double yc = y + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point& p = points[i];
            const Point& q = points[(i + 1) % points.size()];
            if (p.y == q.y)
                continue;
            const bool down = p.y < q.y;
            const Point& upper = down ? p : q;
            const Point& lower = down ? q : p;
            if (yc < upper.y || yc >= lower.y)
                continue;
            const double x = upper.x + (yc - upper.y) * double(lower.x - upper.x)
                                           / double(lower.y - upper.y);
            crossings.push_back({x, down ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        // Non-zero winding: inside between a crossing that leaves winding 0 and the
        // one that returns to it.
        spans.clear();
        int winding = 0;
        double start = 0;
        for (const Crossing& c : crossings) {
            const int before = winding;
            winding += c.winding;
            if (before == 0 && winding != 0) {
                start = c.x;
            } else if (before != 0 && winding == 0) {
                const Span s{firstPixelFrom(start), firstPixelFrom(c.x)};
                if (s.left >= s.right)
                    continue;
                if (!spans.empty() && s.left <= spans.back().right)
                    spans.back().right = std::max(spans.back().right, s.right);
                else
                    spans.push_back(s);
            }
        }
        builder.addBand(y, y + 1, spans);
    }
    return builder.take();
}

} // namespace vistrel
