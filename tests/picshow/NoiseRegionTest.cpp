#include "picshow/NoiseRegion.h"
#include "tests/picshow/RegionMask.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vistrel {
namespace {

using test::Mask;

// Under 10 pixels along the wipe there is no fringe: a plain wipe.
TEST(NoiseRegion, NoFringeOnASideUnderTenPixels)
{
    const int width = 9, height = 12;
    Random random;
    for (int extent = 0; extent <= width; ++extent) {
        SCOPED_TRACE(extent);
        Mask fromRight(width, height), fromLeft(width, height);
        fromRight.fill(width - extent, 0, width, height);
        fromLeft.fill(0, 0, extent, height);
        EXPECT_EQ(Mask::of(NoiseRegion(extent, 0, width, height, 1, 0, random), width, height).picture(),
                  fromRight.picture());
        EXPECT_EQ(Mask::of(NoiseRegion(extent, 0, width, height, 2, 0, random), width, height).picture(),
                  fromLeft.picture());
        // Columns: the same wipe from the bottom and from the top.
        Mask fromBottom(height, width), fromTop(height, width);
        fromBottom.fill(0, width - extent, height, width);
        fromTop.fill(0, 0, height, extent);
        EXPECT_EQ(Mask::of(NoiseRegion(0, extent, height, width, 0, 1, random), height, width).picture(),
                  fromBottom.picture());
        EXPECT_EQ(Mask::of(NoiseRegion(0, extent, height, width, 0, 2, random), height, width).picture(),
                  fromTop.picture());
    }
}

// A reference drawing the same numbers in the same order (row by row, blocks from the
// farthest to the nearest), marking pixels one by one.
Mask noiseReference(int hExtent, int vExtent, int width, int height, int hKind, int vKind, Random& random)
{
    Mask mask(width, height);
    auto pass = [&](int e, int along, int across, int kind, bool rows) {
        const int g = e < along ? along / 10 : 0;
        const int s = std::max(g / 20, 2);
        const int n = g / s;
        const int t = (3 * g / s) / 4;
        auto mark = [&](int from, int to, int first) {
            for (int a = std::max(from, 0); a < std::min(to, along); ++a)
                for (int c = first; c < std::min(first + s, across); ++c)
                    rows ? mask.set(a, c) : mask.set(c, a);
        };
        for (int i = 0; i < across; i += s / 2) {
            const int edge = kind == 1 ? along - e : e;
            kind == 1 ? mark(edge, along, i) : mark(0, edge, i);
            for (int k = n; k >= 1; --k) {
                const int q = k <= t ? 1 : 0;
                if (q >= random.below(k))
                    kind == 1 ? mark(edge - k * s, edge - k * s + s, i)
                              : mark(edge + k * s - s, edge + k * s, i);
            }
        }
    };
    if (hKind != 0)
        pass(hExtent, width, height, hKind, true);
    if (vKind != 0)
        pass(vExtent, height, width, vKind, false);
    return mask;
}

TEST(NoiseRegion, FringeFollowsTheDrawOrder)
{
    const int width = 430, height = 37; // G = 43, S = 2, N = 21, T = 16 for the rows
    for (int hKind = 0; hKind <= 2; ++hKind) {
        for (int vKind = 0; vKind <= 2; ++vKind) {
            for (int extent : {0, 1, 200, 429, 430}) {
                SCOPED_TRACE(testing::Message() << "kinds " << hKind << "," << vKind << " extent " << extent);
                Random random(500 + extent);
                Mask actual =
                    Mask::of(NoiseRegion(extent, extent / 12, width, height, hKind, vKind, random), width, height);
                random = Random(500 + extent);
                EXPECT_EQ(actual.picture(),
                          noiseReference(extent, extent / 12, width, height, hKind, vKind, random).picture());
            }
        }
    }
}

// With width 800: blocks of 4 pixels up to 80 pixels ahead of the edge. The block next
// to the edge is there on every row, at extent 0 too; a block at distance n shows with
// probability 2/n up to n = 15 (T) and 1/n beyond.
TEST(NoiseRegion, FringeOfAnEightHundredPixelWipe)
{
    const int width = 800, height = 600;
    Random random(99);
    for (int extent : {0, 300}) {
        SCOPED_TRACE(extent);
        Region wipe = NoiseRegion(extent, 0, width, height, 2, 0, random);
        for (int y = 0; y < height; ++y) {
            EXPECT_TRUE(wipe.contains(extent, y) && wipe.contains(extent + 3, y)) << y;
            EXPECT_FALSE(wipe.contains(extent + 80, y)) << y;
        }
    }
    // A frame 2 rows high holds a single row of the wipe: each call is one set of draws.
    int hits[21] = {};
    const int calls = 4000;
    for (int call = 0; call < calls; ++call) {
        Region oneRow = NoiseRegion(0, 0, width, 2, 2, 0, random);
        for (int n = 1; n <= 20; ++n)
            hits[n] += oneRow.contains(n * 4 - 2, 0);
    }
    for (int n = 1; n <= 20; ++n) {
        const double expected = n <= 15 ? std::min(1.0, 2.0 / n) : 1.0 / n;
        EXPECT_NEAR(double(hits[n]) / calls, expected, 0.03) << "block " << n;
    }
}

} // namespace
} // namespace vistrel
