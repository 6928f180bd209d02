#include "picshow/JaggedRegion.h"
#include "tests/picshow/RegionMask.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vistrel {
namespace {

using test::Mask;

// Straight wipes (no jitter), pixel by pixel: the row pass at extent `e` of a side `w`.
bool straightRowHolds(int x, int e, int w, int kind)
{
    switch (kind) {
    case 1: return x >= w - e;
    case 2: return x < e;
    case 3: return x >= (w - e) / 2 && x < (w + e) / 2;
    default: return x >= w - e / 2 || x < e / 2;
    }
}

// With no jitter (extent at the side, or a side under 7 pixels) every kind is a plain
// wipe; kinds 1 and 2 at the side cover the whole frame.
TEST(JaggedRegion, StraightEdgesWithoutJitter)
{
    struct Case {
        int width, height, extent;
    };
    Random random;
    for (Case c : {Case{6, 14, 0}, Case{6, 14, 3}, Case{6, 14, 4}, Case{40, 13, 40}, Case{41, 13, 41}}) {
        for (int kind = 1; kind <= 4; ++kind) {
            SCOPED_TRACE(testing::Message()
                         << c.width << "x" << c.height << " extent " << c.extent << " kind " << kind);
            Mask rows = Mask::where(c.width, c.height,
                                    [&](int x, int) { return straightRowHolds(x, c.extent, c.width, kind); });
            EXPECT_EQ(
                Mask::of(JaggedRegion(c.extent, 0, c.width, c.height, kind, 0, random), c.width, c.height).picture(),
                rows.picture());
            // The column pass is the same wipe turned on its side.
            Mask columns = Mask::where(
                c.height, c.width, [&](int, int y) { return straightRowHolds(y, c.extent, c.width, kind); });
            EXPECT_EQ(
                Mask::of(JaggedRegion(0, c.extent, c.height, c.width, 0, kind, random), c.height, c.width).picture(),
                columns.picture());
        }
    }
    for (int kind : {1, 2})
        EXPECT_EQ(Mask::of(JaggedRegion(40, 0, 40, 13, kind, 0, random), 40, 13).count(), 40 * 13);
}

// A reference that draws the same random offsets in the same order (band by band, row
// pass first, left piece before right piece) and marks the pixels one by one.
Mask jaggedReference(int hExtent, int vExtent, int width, int height, int hKind, int vKind, Random& random)
{
    Mask mask(width, height);
    auto pass = [&](int e, int along, int across, int kind, bool rows) {
        const int j = e < along ? along / 7 : 0;
        auto offset = [&] {
            int a = random.below(j);
            int b = random.below(j);
            return a - b;
        };
        auto mark = [&](int from, int to, int first, int last) {
            if (from > to)
                std::swap(from, to);
            for (int a = std::max(from, 0); a < std::min(to, along); ++a)
                for (int c = first; c < std::min(last, across); ++c)
                    rows ? mask.set(a, c) : mask.set(c, a);
        };
        for (int i = 0; i < across; i += 5) {
            const int last = i + 5 + across % 5;
            if (kind == 1) {
                mark(along - e + offset(), along, i, last);
            } else if (kind == 2) {
                mark(0, e + offset(), i, last);
            } else if (kind == 3) {
                int left = (along - e + offset()) / 2;
                mark(left, along / 2, i, last);
                int right = (along + e + offset()) / 2;
                mark(along / 2, right, i, last);
            } else {
                int far = along - (e + offset()) / 2;
                mark(far, along, i, last);
                int near = (e + offset()) / 2;
                mark(0, near, i, last);
            }
        }
    };
    if (hKind != 0)
        pass(hExtent, width, height, hKind, true);
    if (vKind != 0)
        pass(vExtent, height, width, vKind, false);
    return mask;
}

TEST(JaggedRegion, JitteredEdgesFollowTheDrawOrder)
{
    const int width = 57, height = 43; // J = 8 and 6; sides not multiples of 5
    for (int hKind = 0; hKind <= 4; ++hKind) {
        for (int vKind = 0; vKind <= 4; ++vKind) {
            for (int extent : {0, 3, 20, 42, 56}) {
                SCOPED_TRACE(testing::Message() << "kinds " << hKind << "," << vKind << " extent " << extent);
                Random random(1000 + extent);
                Mask actual =
                    Mask::of(JaggedRegion(extent, extent, width, height, hKind, vKind, random), width, height);
                random = Random(1000 + extent);
                EXPECT_EQ(actual.picture(),
                          jaggedReference(extent, extent, width, height, hKind, vKind, random).picture());
            }
        }
    }
}

// At extent 0 the offsets still reach into the frame; a wipe from the left never
// reaches more than J - 1 pixels ahead of its edge.
TEST(JaggedRegion, JitterReachesIntoTheFrameButNoFurtherThanJMinusOne)
{
    const int width = 70, height = 400; // J = 10
    Random random(7);
    Mask atStart = Mask::of(JaggedRegion(0, 0, width, height, 2, 0, random), width, height);
    EXPECT_FALSE(atStart.isEmpty());
    for (int y = 0; y < height; ++y)
        EXPECT_FALSE(atStart.at(9, y)) << y;

    Mask midway = Mask::of(JaggedRegion(35, 0, width, height, 2, 0, random), width, height);
    bool sawLeading = false, sawTrailing = false;
    for (int y = 0; y < height; ++y) {
        EXPECT_TRUE(midway.at(35 - 10, y)) << y;
        EXPECT_FALSE(midway.at(35 + 9, y)) << y;
        sawLeading = sawLeading || midway.at(35, y);
        sawTrailing = sawTrailing || !midway.at(34, y);
    }
    EXPECT_TRUE(sawLeading && sawTrailing);
}

} // namespace
} // namespace vistrel
