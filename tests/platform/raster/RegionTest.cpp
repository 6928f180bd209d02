/*
 * Tests Region against slow per-pixel models. Random and hand-picked shapes are built both as a
 * Region and as a PixelMask, and expectRegion() then compares the pixels and rebuilds the region
 * from the mask to check that its form is canonical. Rounded rectangles and polygons have
 * reference functions that decide each pixel with exact integer arithmetic. The generators use
 * fixed seeds, so a failing round can be repeated.
 */
#include "platform/raster/Region.h"

#include "tests/platform/raster/PixelMask.h"
#include "tests/platform/raster/PrintTo.h"

#include <gtest/gtest.h>

#include <random>

namespace vistrel {
namespace {

using test::PixelMask;

// Shapes checked through expectRegion() must fit in here, so the random coordinates below are
// chosen to stay inside it.
const Rect kWindow{-8, -8, 40, 40};

// The canonical region with the mask's pixels, built one pixel row at a time.
Region regionFromMask(const PixelMask& mask)
{
    std::vector<Rect> runs;
    const Rect w = mask.window();
    for (int y = w.top; y < w.bottom; ++y)
        for (int x = w.left; x < w.right;) {
            if (!mask.at(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            // Extends the run to the first clear pixel, which becomes the exclusive right edge.
            while (x < w.right && mask.at(x, y))
                ++x;
            runs.push_back({start, y, x, y + 1});
        }
    // The runs are one row high, so the result is canonical only if fromRects() merges equal
    // neighbouring rows into one band.
    return Region::fromRects(runs);
}

// Checks a region against the pixels it should hold: the invariants, the pixels, and
// that it is the one canonical region for them.
void expectRegion(const Region& region, const PixelMask& expected)
{
    ASSERT_TRUE(region.isValid()) << region.toString();
    const Rect b = region.bounds();
    // The mask can't see pixels outside the window, so a region that strays beyond it would
    // otherwise pass unnoticed.
    ASSERT_TRUE(region.isEmpty() || IntersectRect(b, kWindow) == b) << b.toString();
    EXPECT_EQ(PixelMask::of(region, kWindow), expected);
    EXPECT_EQ(region, regionFromMask(expected)) << region.toString();
}

std::vector<Rect> randomRects(std::mt19937& rng, int count)
{
    // Corners go up to 26 and sizes up to 11, so edges stay within -4 to 37, inside kWindow. A
    // size of 0 is possible and gives an empty rectangle.
    std::uniform_int_distribution<int> coord(-4, 26);
    std::vector<Rect> rects;
    for (int i = 0; i < count; ++i) {
        const int l = coord(rng), t = coord(rng);
        rects.push_back({l, t, l + int(rng() % 12), t + int(rng() % 12)});
    }
    return rects;
}

TEST(RegionTest, PrintsItselfInOneCanonicalLine)
{
    EXPECT_EQ(Region().toString(), "{}");
    EXPECT_EQ(Region::rect(1, 2, 5, 4).toString(), "{[2,4) 1-5}");
    // The taller piece is cut at y = 2, where the set of spans changes, so two rectangles give two
    // bands.
    const Rect pieces[] = {{0, 0, 2, 2}, {4, 0, 6, 3}};
    EXPECT_EQ(Region::fromRects(pieces).toString(), "{[0,2) 0-2 4-6; [2,3) 4-6}");
}

TEST(RegionTest, RectangleRegionsPutCornersInOrder)
{
    struct Case {
        Rect given;
        const char* expected;
    };
    const Case cases[] = {
        {{1, 2, 5, 4}, "{[2,4) 1-5}"},  {{5, 2, 1, 4}, "{[2,4) 1-5}"},
        {{1, 4, 5, 2}, "{[2,4) 1-5}"},  {{5, 4, 1, 2}, "{[2,4) 1-5}"},
        {{3, 1, 3, 9}, "{}"},           {{0, 7, 9, 7}, "{}"},
        {{-3, -2, 0, 1}, "{[-2,1) -3-0}"},
    };
    for (const Case& c : cases) {
        const Rect& r = c.given;
        EXPECT_EQ(Region::rect(r.left, r.top, r.right, r.bottom).toString(), c.expected)
            << r.toString();
    }
}

TEST(RegionTest, QueriesAgreeWithThePixels)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 50; ++round) {
        const std::vector<Rect> rects = randomRects(rng, 1 + round % 6);
        const Region region = Region::fromRects(rects);
        const PixelMask mask = PixelMask::of(region, kWindow);
        Rect bounds{};
        bool any = false;
        for (int y = kWindow.top; y < kWindow.bottom; ++y)
            for (int x = kWindow.left; x < kWindow.right; ++x) {
                ASSERT_EQ(region.contains(x, y), mask.at(x, y)) << x << "," << y;
                if (!mask.at(x, y))
                    continue;
                // Grows a half-open box around the pixels seen so far, hence the + 1 on the right
                // and bottom.
                bounds = any ? Rect{std::min(bounds.left, x), std::min(bounds.top, y),
                                    std::max(bounds.right, x + 1), std::max(bounds.bottom, y + 1)}
                             : Rect{x, y, x + 1, y + 1};
                any = true;
            }
        // With no pixels set, `bounds` is still the zero rectangle, so this also fixes what an
        // empty region reports.
        EXPECT_EQ(region.bounds(), bounds);
        EXPECT_EQ(region.isEmpty(), !any);
    }
}

TEST(RegionTest, UnionOfManyRectanglesInOnePass)
{
    std::mt19937 rng(1);
    for (int round = 0; round < 200; ++round) {
        // The count runs from 0 to 19, so the empty list is covered as well.
        const std::vector<Rect> rects = randomRects(rng, round % 20);
        PixelMask expected(kWindow);
        for (const Rect& r : rects)
            expected.addRect(r);
        SCOPED_TRACE(round);
        expectRegion(Region::fromRects(rects), expected);
    }
}

TEST(RegionTest, TouchingRectanglesMergeIntoOneBandOrSpan)
{
    const Rect sideBySide[] = {{0, 0, 3, 2}, {3, 0, 6, 2}};
    EXPECT_EQ(Region::fromRects(sideBySide).toString(), "{[0,2) 0-6}");
    const Rect stacked[] = {{0, 0, 4, 2}, {0, 2, 4, 5}};
    EXPECT_EQ(Region::fromRects(stacked).toString(), "{[0,5) 0-4}");
    // Zero-width and reversed rectangles add nothing to fromRects(), whereas Region::rect() puts
    // reversed corners in order.
    const Rect withEmpty[] = {{0, 0, 4, 2}, {9, 9, 9, 12}, {5, 5, 2, 7}};
    EXPECT_EQ(Region::fromRects(withEmpty).toString(), "{[0,2) 0-4}");
}

TEST(RegionTest, CombineMatchesThePixelSets)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        // The two counts step through all 49 pairs from 0 to 6 rectangles, including an empty
        // operand on either side or both.
        const Region a = Region::fromRects(randomRects(rng, round % 7));
        const Region b = Region::fromRects(randomRects(rng, (round / 7) % 7));
        const PixelMask ma = PixelMask::of(a, kWindow), mb = PixelMask::of(b, kWindow);
        // Ties each operator to its assigning form and to the truth table that one pixel must
        // follow.
        struct Op {
            const char* name;
            Region (*combine)(const Region&, const Region&);
            Region& (*combineInto)(Region&, const Region&);
            bool (*pixel)(bool, bool);
        };
        const Op ops[] = {
            {"|", [](const Region& p, const Region& q) { return p | q; },
             [](Region& p, const Region& q) -> Region& { return p |= q; },
             [](bool p, bool q) { return p || q; }},
            {"&", [](const Region& p, const Region& q) { return p & q; },
             [](Region& p, const Region& q) -> Region& { return p &= q; },
             [](bool p, bool q) { return p && q; }},
            {"-", [](const Region& p, const Region& q) { return p - q; },
             [](Region& p, const Region& q) -> Region& { return p -= q; },
             [](bool p, bool q) { return p && !q; }},
            {"^", [](const Region& p, const Region& q) { return p ^ q; },
             [](Region& p, const Region& q) -> Region& { return p ^= q; },
             [](bool p, bool q) { return p != q; }}};
        for (const Op& op : ops) {
            SCOPED_TRACE(testing::Message() << "round " << round << " op " << op.name);
            // The expected mask comes from the operands' masks alone, so it doesn't depend on the
            // operator under test.
            const PixelMask expected = PixelMask::where(
                kWindow, [&](int x, int y) { return op.pixel(ma.at(x, y), mb.at(x, y)); });
            const Region d = op.combine(a, b);
            expectRegion(d, expected);
            // The result may replace either operand.
            Region intoA = a;
            op.combineInto(intoA, b);
            EXPECT_EQ(intoA, d);
            // Here the right operand is also the target of the assignment, which the assigning
            // operators don't cover.
            Region intoB = b;
            intoB = op.combine(a, intoB);
            EXPECT_EQ(intoB, d);
        }
    }
}

TEST(RegionTest, CombineWithItselfOrNothing)
{
    // Rounded corners give the operand several bands with different spans, which a plain rectangle
    // would not.
    const Region a = Region::roundRect(0, 0, 20, 14, 9, 7);
    const Region empty;
    EXPECT_TRUE((a ^ a).isEmpty());
    EXPECT_EQ(a & a, a);
    EXPECT_EQ(a | empty, a);
    EXPECT_EQ(empty ^ a, a);
    EXPECT_TRUE((a & empty).isEmpty());
    EXPECT_TRUE((a - a).isEmpty());
    EXPECT_EQ(a - empty, a);
    EXPECT_TRUE((empty - a).isEmpty());
}

// A pixel of a rounded rectangle is inside when it is in the rectangle and, in a
// corner, its centre is within that corner's ellipse; compared in doubled units.
PixelMask roundRectReference(Rect r, int ew, int eh)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    // The ellipse's sign is ignored and its size is limited to the rectangle's, so a 100 x 3
    // ellipse on a 10-wide rectangle acts as 10 x 3.
    ew = std::min(std::abs(ew), r.width());
    eh = std::min(std::abs(eh), r.height());
    return PixelMask::where(kWindow, [&](int x, int y) {
        if (!r.contains(x, y))
            return false;
        // Doubled distances of the pixel centre past the corner ellipse's centre.
        const long long dx = std::max(ew - (2LL * (x - r.left) + 1), ew - (2LL * (r.right - 1 - x) + 1));
        // Of the two distances, the larger belongs to the nearer side. With eh = 4 and a height of
        // 10, row 0 gives max(3, -15) = 3, while row 2 gives -1 and is past the corner.
        const long long dy = std::max(eh - (2LL * (y - r.top) + 1), eh - (2LL * (r.bottom - 1 - y) + 1));
        // An ellipse less than 2 across cuts nothing off, and a pixel that isn't in a corner on
        // both axes is inside.
        if (ew < 2 || eh < 2 || dx <= 0 || dy <= 0)
            return true;
        // The ellipse equation multiplied out to avoid division. For a 4 x 4 ellipse, the corner
        // pixel has dx = dy = 3 and 144 + 144 = 288 > 256, so it is out; its neighbour has dx = 1
        // and 16 + 144 = 160, so it is in. The 1LL keeps the right side in 64 bits.
        return dx * dx * eh * eh + dy * dy * ew * ew <= 1LL * ew * ew * eh * eh;
    });
}

TEST(RegionTest, RoundRectanglesMatchTheCornerEllipses)
{
    // Sizes start at 0 to include empty rectangles. The ellipses cover none at all, an exact fit,
    // larger than the rectangle, negative and very flat.
    for (int w = 0; w <= 13; ++w)
        for (int h = 0; h <= 11; ++h)
            for (const auto& [ew, eh] : {std::pair{0, 0}, {1, 5}, {2, 2}, {4, 3}, {5, 8}, {7, 7},
                                         {w, h}, {w + 5, h + 9}, {-6, -4}, {100, 3}}) {
                SCOPED_TRACE(testing::Message() << w << "x" << h << " ellipse " << ew << "x" << eh);
                const Rect r{2, 3, 2 + w, 3 + h};
                expectRegion(Region::roundRect(r.left, r.top, r.right, r.bottom, ew, eh),
                             roundRectReference(r, ew, eh));
            }
}

TEST(RegionTest, RoundRectangleAtTheLimitIsTheInscribedEllipse)
{
    const Region limit = Region::roundRect(0, 0, 20, 12, 20, 12);
    EXPECT_EQ(Region::roundRect(0, 0, 20, 12, 500, 500), limit);
    // Opposite corners given in reverse order must describe the same shape.
    EXPECT_EQ(Region::roundRect(20, 12, 0, 0, 20, 12), limit);
    // The ellipse touches the middle of each side and leaves the corners out.
    EXPECT_TRUE(limit.contains(0, 5) && limit.contains(19, 6) && limit.contains(10, 0)
                && limit.contains(9, 11));
    EXPECT_FALSE(limit.contains(0, 0) || limit.contains(19, 11) || limit.contains(1, 1));
    EXPECT_EQ(limit.bounds(), (Rect{0, 0, 20, 12}));
    EXPECT_TRUE(Region::roundRect(4, 4, 4, 9, 3, 3).isEmpty());
}

// Non-zero winding at the pixel centre, by exact integer cross products: each edge
// whose half-open y range holds the centre and that crosses the centre's row at or
// left of it adds its direction.
PixelMask windingReference(const std::vector<Point>& poly)
{
    return PixelMask::where(kWindow, [&](int x, int y) {
        // Doubling puts pixel centres on odd coordinates and vertices on even ones, so a centre's
        // row never passes through a vertex.
        const long long px = 2LL * x + 1, py = 2LL * y + 1;
        int winding = 0;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            Point a = poly[i], b = poly[(i + 1) % poly.size()];
            // Taken before the swap, which orders the ends by y and would lose the edge's
            // direction.
            const int direction = a.y < b.y ? 1 : -1;
            if (a.y > b.y)
                std::swap(a, b);
            const long long ay = 2LL * a.y, by = 2LL * b.y, ax = 2LL * a.x, bx = 2LL * b.x;
            if (ay == by || py < ay || py >= by)
                continue;
            // Compares the crossing with the centre without dividing; by - ay is positive after
            // the swap, so the comparison keeps its sense. For the edge (10, 0) to (0, 10) and
            // pixel (9, 0), both sides are -20: the edge passes through the centre and counts. A
            // centre exactly on a left edge is therefore inside and one on a right edge outside.
            if ((py - ay) * (bx - ax) <= (px - ax) * (by - ay))
                winding += direction;
        }
        return winding != 0;
    });
}

TEST(RegionTest, PolygonsFillByTheWindingRule)
{
    // The code below refers to entries 2 and 5 by index, so new shapes belong at the end.
    const std::vector<std::vector<Point>> named = {
        {{0, 0}, {10, 0}, {0, 10}},                         // right triangle
        {{3, 1}, {17, 6}, {8, 19}},                         // slanted triangle
        {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}},      // pentagram: centre filled
        {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}, {10, 10}}, // repeated vertex
        {{0, 0}, {12, 0}, {12, 12}, {0, 12}, {4, 4}, {8, 4}, {8, 8}, {4, 8}, {0, 12}},
        {{-20, -20}, {60, -20}, {60, 60}, {-20, 60}},       // larger than the window
        {{5, 5}, {9, 5}},                                   // degenerate
    };
    for (std::size_t i = 0; i < named.size(); ++i) {
        SCOPED_TRACE(i);
        PixelMask expected = windingReference(named[i]);
        // Fewer than three points must give an empty region.
        if (named[i].size() < 3)
            expected = PixelMask(kWindow);
        Region region = Region::polygon(named[i]);
        if (i == 5) // only the part inside the window can be compared
            region &= Region::rect(kWindow.left, kWindow.top, kWindow.right, kWindow.bottom);
        expectRegion(region, expected);
    }
    // Two edges of the pentagram pass to the left of this pixel in the same direction, so its
    // winding is -2, which an even-odd rule would leave as a hole.
    EXPECT_TRUE(Region::polygon(named[2]).contains(10, 10)); // the rule is not even-odd

    std::mt19937 rng(5);
    // Vertices stay between -3 and 35, inside the window, so these polygons need no clipping. They
    // have 3 to 8 points and may cross themselves or repeat a vertex.
    std::uniform_int_distribution<int> coord(-3, 35);
    for (int round = 0; round < 300; ++round) {
        std::vector<Point> poly(3 + round % 6);
        for (Point& p : poly)
            p = {coord(rng), coord(rng)};
        SCOPED_TRACE(round);
        expectRegion(Region::polygon(poly), windingReference(poly));
    }
}

} // namespace
} // namespace vistrel
