#pragma once

#include "platform/raster/Rect.h"
#include "platform/raster/Span.h"

#include <span>
#include <string>
#include <vector>

namespace vistrel {

// A set of pixels. The representation is documented in Region.cpp (y-bands of sorted,
// disjoint x-spans, in a canonical form, so equal pixel sets compare equal). A Region
// is a value: whoever makes one owns it, and its destructor is the release.
class Region {
public:
    // The rows [top, bottom), each holding the same spans.
    struct Band {
        int top;
        int bottom;
        int firstSpan; // index into spans()
        int spanCount;
        friend bool operator==(const Band&, const Band&) = default;
    };

    Region() = default;

    bool isEmpty() const { return bands_.empty(); }
    // The smallest rectangle holding every pixel; all zero when empty.
    const Rect& bounds() const { return bounds_; }
    bool contains(int x, int y) const;
    // The spans of `band` cut to the columns [left, right), the empty ones dropped.
    void spansWithin(const Band& band, int left, int right, std::vector<Span>& out) const;
    const std::vector<Band>& bands() const { return bands_; }
    const std::vector<Span>& spans() const { return spans_; }

    // A rectangle; its corners may come in either order.
    static Region rect(int left, int top, int right, int bottom);
    // A rectangle whose corners are rounded off by quarters of an ellipse of
    // ellipseWidth x ellipseHeight (each at most the rectangle's side).
    static Region roundRect(int left, int top, int right, int bottom, int ellipseWidth,
                            int ellipseHeight);
    // The polygon through `points`, closed from the last point back to the first and
    // filled by the non-zero winding rule.
    static Region polygon(std::span<const Point> points);
    // The union of many rectangles, built in one pass (for builders that add hundreds
    // of shapes a frame). Empty rectangles are skipped.
    static Region fromRects(std::span<const Rect> rects);

    // Checks the invariants: bands sorted and disjoint in y, spans sorted, disjoint,
    // non-empty and not touching within a band, no empty band, adjacent bands with
    // equal spans merged.
    bool isValid() const;
    // One canonical line, for tests: "{[t,b) l-r l-r; ...}".
    std::string toString() const;

    friend bool operator==(const Region&, const Region&) = default;
    // Union, intersection, difference and symmetric difference.
    friend Region operator|(const Region& a, const Region& b);
    friend Region operator&(const Region& a, const Region& b);
    friend Region operator-(const Region& a, const Region& b);
    friend Region operator^(const Region& a, const Region& b);
    Region& operator|=(const Region& b) { return *this = *this | b; }
    Region& operator&=(const Region& b) { return *this = *this & b; }
    Region& operator-=(const Region& b) { return *this = *this - b; }
    Region& operator^=(const Region& b) { return *this = *this ^ b; }

private:
    friend class RegionBuilder;
    std::vector<Band> bands_;
    std::vector<Span> spans_;
    Rect bounds_;
};

} // namespace vistrel
