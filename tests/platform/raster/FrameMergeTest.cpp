#include "platform/raster/FrameMerge.h"

#include "tests/platform/raster/CodedBitmap.h"
#include "tests/platform/raster/PrintTo.h"

#include <gtest/gtest.h>

#include <random>

namespace vistrel {
namespace {

using test::codedBitmap;
using test::guardSlack;
using test::slackIntact;

// Columns one pixel wide every `pitch` pixels on the rows [top, bottom): fine enough
// that the rows are blended through a mask.
std::vector<Rect> comb(int width, int top, int bottom, int pitch)
{
    std::vector<Rect> teeth;
    for (int x = 0; x < width; x += pitch)
        teeth.push_back({x, top, x + 1, bottom});
    return teeth;
}

std::vector<Rect> randomRects(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    const auto between = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    std::vector<Rect> rects(std::size_t(between(1, 40)));
    for (Rect& r : rects) {
        const int left = between(-3, width + 1), top = between(-3, height + 1);
        r = {left, top, left + between(0, width / 4 + 2), top + between(0, 4)};
    }
    return rects;
}

// Every pixel is `inside`'s where the region holds it and `outside`'s elsewhere, at
// widths where rows start at every alignment, through coarse and fine bands (the two
// ways a band's rows are made), and nothing is written past the last row.
TEST(MergeThroughRegion, TakesInsideWithinTheRegionAndOutsideElsewhere)
{
    struct Case {
        std::vector<Rect> region;
        std::string what;
    };
    const auto cases = [](int w, int h) {
        std::vector<Case> all{
            {{}, "nothing"},
            {{{0, 0, w, h}}, "the whole frame"},
            {{{-5, -5, w + 5, h + 5}}, "more than the frame"},
            {{{1, 1, w - 1, h - 1}}, "all but the border"},
            {{{0, 0, w / 3, h}, {w - w / 3, 2, w, h}}, "the outer thirds"},
            {comb(w, 1, h - 2, 2), "a comb"},
            {{{w, 0, w + 4, h}, {0, h, w, h + 3}}, "beside the frame"},
        };
        std::vector<Rect> combOverBar = comb(w, 0, 4, 3);
        combOverBar.push_back({w / 4, 4, w, h});
        all.push_back({combOverBar, "a comb above a bar"});
        for (unsigned seed = 1; seed <= 6; ++seed)
            all.push_back({randomRects(w, h, seed), "random rectangles, seed " + std::to_string(seed)});
        return all;
    };
    for (int w : {1, 2, 5, 13, 43, 44, 70, 171, 640}) {
        const int h = 7;
        const Bitmap24 outside = codedBitmap(w, h, 1), inside = codedBitmap(w, h, 2);
        for (const Case& c : cases(w, h)) {
            Bitmap24 target = codedBitmap(w, h, 3);
            guardSlack(target);
            const Region region = Region::fromRects(c.region);
            MergeThroughRegion(target, outside, inside, region);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(target.pixel(x, y), (region.contains(x, y) ? inside : outside).pixel(x, y))
                        << "width " << w << ", region: " << c.what << ", at (" << x << ", " << y << ")";
            EXPECT_TRUE(slackIntact(target))
                << "width " << w << ", region: " << c.what << ": wrote past the last row";
        }
    }
}

TEST(MergeThroughRegion, RefusesBitmapsOfDifferentSizes)
{
    Bitmap24 target(4, 3);
    EXPECT_THROW(MergeThroughRegion(target, Bitmap24(4, 3), Bitmap24(3, 3), Region{}), std::invalid_argument);
    EXPECT_THROW(MergeThroughRegion(target, Bitmap24(4, 4), Bitmap24(4, 3), Region{}), std::invalid_argument);
}

} // namespace
} // namespace vistrel
