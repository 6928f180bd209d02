#include "platform/raster/Region.h"

#include "platform/raster/RegionBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// The shape constructors. Curved and slanted edges are sampled at pixel centres: a
// pixel belongs to the shape when its centre (x + 0.5, y + 0.5) lies inside.

namespace vistrel {

namespace {

// Leftmost pixel whose centre lies at or right of the edge position `x`.
int firstPixelFrom(double x) { return int(std::ceil(x - 0.5)); }

} // namespace

Region CreateRectRgn(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    RegionBuilder builder;
    const Region::Span span{left, right};
    if (left < right)
        builder.addBand(top, bottom, {&span, 1});
    return builder.take();
}

Region CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth,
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
        return CreateRectRgn(left, top, right, bottom);

    // Row i from the top (and its twin from the bottom) is inset by the corner
    // ellipse where it passes through the ellipse's upper (lower) half.
    const double rx = ew / 2.0;
    const double ry = eh / 2.0;
    std::vector<int> inset(std::size_t((height + 1) / 2));
    for (std::size_t i = 0; i < inset.size(); ++i) {
        const double dy = ry - (double(i) + 0.5);
        if (dy <= 0)
            break;
        const double dx = rx * std::sqrt(std::max(0.0, 1.0 - (dy / ry) * (dy / ry)));
        inset[i] = std::clamp(firstPixelFrom(rx - dx), 0, (width + 1) / 2);
    }
    RegionBuilder builder;
    for (int i = 0; i < height; ++i) {
        const int mirrored = std::min(i, height - 1 - i);
        const Region::Span span{left + inset[std::size_t(mirrored)],
                                right - inset[std::size_t(mirrored)]};
        if (span.left < span.right)
            builder.addBand(top + i, top + i + 1, {&span, 1});
    }
    return builder.take();
}

Region CreatePolygonRgn(std::span<const Point> points, PolyFillMode)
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
    std::vector<Region::Span> spans;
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
                const Region::Span s{firstPixelFrom(start), firstPixelFrom(c.x)};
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
