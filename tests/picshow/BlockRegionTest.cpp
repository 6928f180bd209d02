/*
 * Checks the block dissolve region from three sides: the spacing formula against worked values,
 * the two ends of the progress, and the exact pixels in between. The pixel check replays the
 * region's random draws from an equal seed into a mask of its own, so the order of draws counts as
 * well as the shape.
 */
#include "picshow/BlockRegion.h"
#include "tests/picshow/RegionMask.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vistrel {
namespace {

using test::Mask;

TEST(BlockRegion, SpacingGrowsWithTheShorterSideAndTheProgress)
{
    struct Case {
        int width, height, percent, spacing;
    };
    // The shorter side / 50 plus percent / 10, each division truncated, and at least 1: 800x600 at
    // 45 gives 12 + 4 = 16, while 49x3000 at 9 gives 0 + 0, raised to 1.
    for (Case c : {Case{800, 600, 45, 16}, Case{600, 800, 45, 16}, Case{10, 10, 4, 1}, Case{10, 10, 0, 1},
                   Case{49, 3000, 9, 1}, Case{1920, 1080, 100, 31}, Case{3840, 2160, 25, 45}}) {
        EXPECT_EQ(blockSpacing(c.width, c.height, c.percent), c.spacing)
            << c.width << "x" << c.height << " at " << c.percent;
    }
}

TEST(BlockRegion, NothingAtZeroAndEverythingAtOneHundred)
{
    Random random;
    for (auto [width, height] : {std::pair{10, 10}, std::pair{37, 23}, std::pair{800, 600}}) {
        EXPECT_TRUE(BlockRegion(width, height, 0, random).isEmpty());
        Region all = BlockRegion(width, height, 100, random);
        EXPECT_EQ(all, Region::rect(0, 0, width, height)) << width << "x" << height;
    }
}

// The same draws (one draw below 100 per grid point, columns outer, rows inner) marked pixel by
// pixel: squares 2D on a side centred on the grid points.
TEST(BlockRegion, SquaresSitOnTheGridPointsDrawn)
{
    const int width = 61, height = 47;
    for (int percent : {4, 30, 70}) {
        SCOPED_TRACE(percent);
        const int d = std::max(47 / 50 + percent / 10, 1);
        Random random(percent);
        Mask actual = Mask::of(BlockRegion(width, height, percent, random), width, height);
        // Back to the same seed, so that the reference sees the draws the region saw.
        random = Random(percent);
        Mask expected(width, height);
        for (int x = 0; x < width; x += d)
            for (int y = 0; y < height; y += d)
                if (random.below(100) < percent)
                    expected.fill(x - d, y - d, x + d, y + d);
        EXPECT_EQ(actual.picture(), expected.picture());
        EXPECT_FALSE(actual.isEmpty());
    }
}

} // namespace
} // namespace vistrel
