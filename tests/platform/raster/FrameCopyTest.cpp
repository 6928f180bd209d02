#include "platform/raster/FrameCopy.h"

#include "tests/platform/raster/CodedBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vistrel {
namespace {

using test::codedBitmap;
using test::guardSlack;
using test::slackIntact;

// Widths from one pixel to rows of several hundred bytes, so rows start at every
// alignment and the runs between holes take the streaming path. Outside the hole every
// pixel is the source's; inside it each is the source's or the one that was there.
TEST(CopyFrame, CopiesEverythingOutsideThePartPaintedNext)
{
    struct Case {
        std::vector<Rect> paintedNext;
        const char* what;
    };
    const auto cases = [](int w, int h) {
        return std::vector<Case>{
            {{}, "nothing"},
            {{{0, 0, w, h}}, "the whole frame"},
            {{{1, 1, w - 1, h - 1}}, "all but the border"},
            {{{0, 1, 1, h}}, "the left column"},
            {{{w / 2, 0, w, h - 1}}, "the right half"},
            {{{0, 0, w / 3, h}, {w - w / 3, 2, w, h}}, "the outer thirds"},
            {{{0, 0, w, 2}, {0, 2, w / 4, 5}, {w - w / 4, 2, w, 5}, {0, 5, w, h}},
             "a frame of bands"},
            {{{-5, -5, w + 5, 1}}, "past the top"},
            {{{w / 3, h - 1, w + 9, h + 9}}, "past the bottom right"},
            {{{w, 0, w + 4, h}}, "beside the frame"},
        };
    };
    for (int w : {1, 2, 5, 13, 43, 44, 70, 171, 640}) {
        const int h = 7;
        const Bitmap24 source = codedBitmap(w, h, 1);
        for (const Case& c : cases(w, h)) {
            Bitmap24 target = codedBitmap(w, h, 2);
            guardSlack(target);
            const Region paintedNext = Region::fromRects(c.paintedNext);
            CopyFrame(target, source, paintedNext);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const Rgb p = target.pixel(x, y);
                    const bool kept = p == Rgb{std::uint8_t(x), std::uint8_t(y), 2};
                    ASSERT_TRUE(p == source.pixel(x, y) || (kept && paintedNext.contains(x, y)))
                        << "width " << w << ", painted next: " << c.what << ", at (" << x << ", "
                        << y << ")";
                }
            EXPECT_TRUE(slackIntact(target)) << "width " << w << ", painted next: " << c.what << ": wrote past the last row";
        }
    }
}

// What the caller paints next over the whole frame need not be copied at all.
TEST(CopyFrame, CopiesNothingUnderAWholeFramePaintedNext)
{
    const Bitmap24 source = codedBitmap(300, 4, 1);
    const Bitmap24 before = codedBitmap(300, 4, 2);
    Bitmap24 target = before.clone();
    CopyFrame(target, source, Region::rect(-1, 0, 301, 4));
    EXPECT_TRUE(std::equal(target.bits(), target.bits() + target.stride() * 4, before.bits()));
}

TEST(CopyFrame, RefusesBitmapsOfDifferentSizes)
{
    Bitmap24 target(4, 3);
    EXPECT_THROW(CopyFrame(target, Bitmap24(4, 4)), std::invalid_argument);
}

} // namespace
} // namespace vistrel
