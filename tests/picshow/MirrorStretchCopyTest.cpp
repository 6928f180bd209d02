#include "tests/picshow/RectangleStyleHarness.h"

#include "picshow/MirrorStretchCopy.h"

#include <gtest/gtest.h>

namespace vistrel::testing {
namespace {

// The destination grows by one pixel on each side of a mirrored axis, so a source two
// pixels wider (higher) than the destination rectangle is copied at natural size.
TEST(MirrorStretchCopy, MirroredAxesCoverTwoMorePixels)
{
    const Bitmap24 newPic = codedPicture(6, 5, true);
    struct Case {
        bool mirrorX, mirrorY;
        Rect dst;
        Rect painted; // where the source (0, 0, 4, 3) lands
    };
    const Case cases[] = {
        {true, true, {1, 1, 3, 2}, {1, 1, 5, 4}},
        {true, false, {1, 1, 3, 4}, {1, 1, 5, 4}},
        {false, true, {1, 1, 5, 2}, {1, 1, 5, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mirrorX) + std::to_string(c.mirrorY));
        Bitmap24 screen = codedPicture(6, 5, false);
        MirrorStretchCopy(screen, c.dst, newPic, {0, 0, 4, 3}, c.mirrorX, c.mirrorY);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) {
                Origin expected{false, x, y};
                if (c.painted.contains(x, y)) {
                    const int sx = x - c.painted.left, sy = y - c.painted.top;
                    expected = {true, c.mirrorX ? 3 - sx : sx, c.mirrorY ? 2 - sy : sy};
                }
                EXPECT_EQ(originAt(screen, x, y), expected) << "at (" << x << ", " << y << ")";
            }
    }
}

// A source reaching outside the bitmap is clipped first and what is left is stretched
// over the whole destination; a source wholly outside paints nothing.
TEST(MirrorStretchCopy, ClipsTheSource)
{
    const Bitmap24 newPic = codedPicture(6, 1, true);
    Bitmap24 screen = codedPicture(6, 1, false);
    MirrorStretchCopy(screen, {0, 0, 2, 1}, newPic, {-2, 0, 2, 1}, true, false);
    EXPECT_EQ(originAt(screen, 3, 0), (Origin{true, 0, 0}));
    EXPECT_EQ(originAt(screen, 0, 0), (Origin{true, 1, 0}));
    for (int x = 1; x < 3; ++x)
        EXPECT_TRUE(originAt(screen, x, 0).isNew && originAt(screen, x, 0).x < 2);
    EXPECT_EQ(originAt(screen, 4, 0), (Origin{false, 4, 0}));

    Bitmap24 untouched = codedPicture(6, 1, false);
    MirrorStretchCopy(untouched, {0, 0, 2, 1}, newPic, {6, 0, 9, 1}, true, false);
    EXPECT_TRUE(sameFrame(untouched, codedPicture(6, 1, false)));
}

} // namespace
} // namespace vistrel::testing
