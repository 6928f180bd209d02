#include "picshow/StripRegion.h"
#include "tests/picshow/RegionMask.h"

#include <gtest/gtest.h>

namespace vistrel {
namespace {

using test::Mask;

// Whether the row pass holds pixel (x, y), straight from the band rules: bands of 5 rows,
// even bands (rows 10k..10k+4) fill first, odd bands take the excess beyond the side.
bool stripRowHolds(int x, int y, int extent, int width, int snap, int kind)
{
    const bool evenBand = (y / 5) % 2 == 0;
    if (kind == 0)
        return false;
    if (extent > width) {
        if (evenBand)
            return true;
        if (kind == 1 || kind == 4)
            return x >= 2 * width - extent;
        if (kind == 2 || kind == 5)
            return x < extent - width;
        return false;
    }
    if (extent + snap > width)
        extent = width;
    const bool fromRight = x >= width - extent;
    const bool fromLeft = x < extent;
    if (evenBand)
        return (kind == 2 || kind == 4) ? fromLeft : fromRight;
    return kind == 3 && fromLeft;
}

Mask stripReference(int hExtent, int vExtent, int width, int height, int snap, int hKind, int vKind)
{
    return Mask::where(width, height, [&](int x, int y) {
        return stripRowHolds(x, y, hExtent, width, snap, hKind)
               || stripRowHolds(y, x, vExtent, height, snap, vKind);
    });
}

// Every kind of each pass, every extent from 0 to beyond twice the side, with and
// without snap, on frames whose sides are not multiples of the band pitch.
TEST(StripRegion, EachPassMatchesTheBandRulesAtEveryExtent)
{
    for (auto [width, height] : {std::pair{23, 17}, std::pair{17, 23}}) {
        for (int kind = 0; kind <= 5; ++kind) {
            for (int snap : {0, 4}) {
                for (int extent = 0; extent <= 2 * std::max(width, height) + 1; ++extent) {
                    SCOPED_TRACE(testing::Message() << width << "x" << height << " kind " << kind << " snap "
                                                    << snap << " extent " << extent);
                    EXPECT_EQ(Mask::of(StripRegion(extent, 0, width, height, snap, kind, 0), width, height)
                                  .picture(),
                              stripReference(extent, 0, width, height, snap, kind, 0).picture());
                    EXPECT_EQ(Mask::of(StripRegion(0, extent, width, height, snap, 0, kind), width, height)
                                  .picture(),
                              stripReference(0, extent, width, height, snap, 0, kind).picture());
                }
            }
        }
    }
}

TEST(StripRegion, BothPassesAreUnited)
{
    const int width = 31, height = 26;
    for (int hKind = 1; hKind <= 5; ++hKind) {
        for (int vKind = 1; vKind <= 5; ++vKind) {
            for (auto [hExtent, vExtent] : {std::pair{9, 40}, std::pair{45, 12}, std::pair{31, 26}}) {
                SCOPED_TRACE(testing::Message() << "kinds " << hKind << "," << vKind << " extents " << hExtent
                                                << "," << vExtent);
                EXPECT_EQ(
                    Mask::of(StripRegion(hExtent, vExtent, width, height, 3, hKind, vKind), width, height)
                        .picture(),
                    stripReference(hExtent, vExtent, width, height, 3, hKind, vKind).picture());
            }
        }
    }
}

// The phase boundary, spelled out: at the side every even band is full and no odd band
// has started; one pixel beyond it each odd band holds one column at its start side.
TEST(StripRegion, PhaseTwoStartsOnePixelBeyondTheSide)
{
    const int width = 20, height = 20;
    Mask atSide = Mask::of(StripRegion(width, 0, width, height, 0, 1, 0), width, height);
    Mask fullEvenBands(width, height);
    fullEvenBands.fill(0, 0, width, 5);
    fullEvenBands.fill(0, 10, width, 15);
    EXPECT_EQ(atSide.picture(), fullEvenBands.picture());

    struct Case {
        int kind;
        int column;
    };
    for (Case c : {Case{1, width - 1}, Case{4, width - 1}, Case{2, 0}, Case{5, 0}}) {
        SCOPED_TRACE(c.kind);
        Mask expected = fullEvenBands;
        expected.fill(c.column, 5, c.column + 1, 10);
        expected.fill(c.column, 15, c.column + 1, 20);
        EXPECT_EQ(Mask::of(StripRegion(width + 1, 0, width, height, 0, c.kind, 0), width, height).picture(),
                  expected.picture());
    }
}

TEST(StripRegion, SnapCompletesTheEvenBandsWithinReach)
{
    const int width = 40, height = 20;
    Mask full = Mask::of(StripRegion(width, 0, width, height, 0, 2, 0), width, height);
    EXPECT_EQ(Mask::of(StripRegion(width - 5, 0, width, height, 6, 2, 0), width, height).picture(),
              full.picture());
    // Exactly `snap` short of the side is not yet within reach.
    EXPECT_NE(Mask::of(StripRegion(width - 6, 0, width, height, 6, 2, 0), width, height).picture(),
              full.picture());
}

TEST(StripRegion, PassSwitchedOffAddsNothingWhateverItsExtent)
{
    const int width = 30, height = 30;
    for (int extent : {0, 15, 30, 45, 60}) {
        EXPECT_TRUE(StripRegion(extent, extent, width, height, 4, 0, 0).isEmpty());
        EXPECT_EQ(StripRegion(extent, extent, width, height, 4, 1, 0),
                  StripRegion(extent, 0, width, height, 4, 1, 0));
        EXPECT_EQ(StripRegion(extent, extent, width, height, 4, 0, 2),
                  StripRegion(0, extent, width, height, 4, 0, 2));
    }
}

} // namespace
} // namespace vistrel
