#include "picshow/TriangleRegion.h"
#include "tests/picshow/RegionMask.h"

#include <gtest/gtest.h>

namespace vistrel {
namespace {

using test::Mask;

TEST(TriangleRegion, VerticesOnALineGiveNothing)
{
    EXPECT_TRUE(TriangleRegion(0, 0, 0, 0, 0, 0).isEmpty());
    EXPECT_TRUE(TriangleRegion(0, 0, 5, 0, 0, 0).isEmpty()); // legs X div 5 = 0 (style 117)
    EXPECT_TRUE(TriangleRegion(1, 1, 5, 5, 9, 9).isEmpty());
}

// The winding fill does not care which way round the outline runs; a right triangle
// holds its inside and its right-angle corner, and nothing beyond its hypotenuse.
TEST(TriangleRegion, RightTriangleEitherWayRound)
{
    const int size = 40;
    Region clockwise = TriangleRegion(0, 0, 20, 0, 0, 20);
    Region counter = TriangleRegion(0, 0, 0, 20, 20, 0);
    EXPECT_EQ(clockwise, counter);
    EXPECT_TRUE(clockwise.contains(0, 0));
    EXPECT_TRUE(clockwise.contains(8, 8));
    EXPECT_FALSE(clockwise.contains(11, 11));
    // The slanted edge is the platform's to rasterise: about x + y < 20, give or take it.
    EXPECT_NEAR(Mask::of(clockwise, size, size).count(), 210, 21)
        << Mask::of(clockwise, size, size).picture();
}

} // namespace
} // namespace vistrel
