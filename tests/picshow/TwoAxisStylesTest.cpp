// Styles 35 to 57: corner and centre styles, and the four-part styles' slivers, last
// pieces, odd sizes and one-pixel pictures.
#include "tests/picshow/RectangleStyleHarness.h"

#include <gtest/gtest.h>

namespace vistrel::testing {
namespace {

TEST(TwoAxisStyles, ProgressZeroSlivers)
{
    const int w = 9, h = 7;
    {
        SCOPED_TRACE("55: three corner pixels in place");
        const ComposedFrame f = composeAt(55, w, h, 0);
        ExpectedFrame expected(w, h);
        expected.inPlace({0, 0, 1, 1}).inPlace({0, h - 1, 1, h}).inPlace({w - 1, h - 1, w, h});
        EXPECT_TRUE(sameFrame(f.screen, expected.bitmap()));
        const std::vector<Rect> pieces{{0, 0, 1, 1}, {0, h - 1, 1, h}, {w - 1, h - 1, w, h}, {w - 1, 0, w, 1}};
        EXPECT_EQ(f.invalidated, pieces);
    }
    {
        SCOPED_TRACE("56: the top-left quadrant squeezed into pixel (0, 0)");
        const ComposedFrame f = composeAt(56, w, h, 0);
        EXPECT_TRUE(sameFrame(f.screen, ExpectedFrame(w, h).stretch({0, 0, 1, 1}, {0, 0, 5, 4}).bitmap()));
        const Origin o = originAt(f.screen, 0, 0);
        EXPECT_TRUE(o.isNew && o.x < 5 && o.y < 4) << toString(o);
    }
    {
        SCOPED_TRACE("57: NewPic's column W / 2 down column 0, its row H / 2 along row 0");
        const ComposedFrame f = composeAt(57, w, h, 0);
        ExpectedFrame expected(w, h);
        expected.copy({0, 0, 1, 4}, {4, 0, 5, 4}).copy({3, 0, w, 1}, {3, 3, w, 4});
        EXPECT_TRUE(sameFrame(f.screen, expected.bitmap()));
    }
}

TEST(TwoAxisStyles, ProgressHundredQuadrants)
{
    const int w = 800, h = 600;
    const StyleFrame squeezed = runStyleStep(56, w, h, w, h, false);
    const std::vector<Rect> pieces{
        {0, 0, 401, 301}, {0, 300, 401, 600}, {400, 300, 800, 600}, {400, 0, 800, 301}};
    EXPECT_EQ(squeezed.invalidated, pieces);
    EXPECT_EQ(squeezed.src, (Rect{401, 0, 800, 301}));
    EXPECT_TRUE(sameFrame(squeezed.screen, ExpectedFrame(w, h)
                                               .stretch({0, 0, 401, 301}, {0, 0, 401, 301})
                                               .stretch({0, 300, 401, 600}, {0, 301, 401, 600})
                                               .stretch({400, 300, 800, 600}, {401, 301, 800, 600})
                                               .bitmap()));

    const StyleFrame pinwheel = runStyleStep(57, w, h, w, h, false);
    EXPECT_EQ(pinwheel.dst, (Rect{0, 300, 401, 600}));
    EXPECT_EQ(pinwheel.src, (Rect{0, 301, 401, 600}));
    EXPECT_TRUE(sameFrame(pinwheel.screen, ExpectedFrame(w, h)
                                               .copy({0, 0, 401, 301}, {0, 0, 401, 301})
                                               .copy({399, 0, 800, 301}, {399, 0, 800, 301})
                                               .stretch({400, 299, 800, 600}, {401, 299, 800, 600})
                                               .bitmap()));
}

// W = 7, H = 5: the centre pixel (3, 2) lies in none of the four bands, even in the
// last frame before Progress 100. Mid-transition the bands show NewPic in place.
TEST(TwoAxisStyles, FrameClosingIn)
{
    const StyleFrame mid = runStyleStep(54, 11, 9, 6, 5);
    ExpectedFrame bands(11, 9);
    bands.inPlace({0, 0, 11, 2}).inPlace({0, 7, 11, 9}).inPlace({0, 0, 3, 9}).inPlace({8, 0, 11, 9});
    EXPECT_TRUE(sameFrame(mid.screen, bands.bitmap()));
    const std::vector<Rect> pieces{{0, 0, 11, 2}, {0, 7, 11, 9}, {0, 0, 3, 9}, {8, 0, 11, 9}};
    EXPECT_EQ(mid.invalidated, pieces);

    const ComposedFrame f = composeAt(54, 7, 5, 99);
    ExpectedFrame expected(7, 5);
    expected.inPlace({0, 0, 7, 2}).inPlace({0, 3, 7, 5}).inPlace({0, 0, 3, 5}).inPlace({4, 0, 7, 5});
    EXPECT_TRUE(sameFrame(f.screen, expected.bitmap()));
    EXPECT_EQ(originAt(f.screen, 3, 2), (Origin{false, 3, 2}));
}

TEST(TwoAxisStyles, PinwheelOddSize)
{
    const StyleFrame run = runStyleStep(57, 7, 5, 3, 2);
    EXPECT_EQ(run.invalidated, (std::vector<Rect>{{-2, 0, 2, 3}, {2, -1, 7, 2}, {6, 1, 9, 5}, {0, 4, 4, 6}}));
    EXPECT_EQ(run.src, (Rect{0, 3, 4, 5}));
    EXPECT_TRUE(sameFrame(run.screen, ExpectedFrame(7, 5)
                                          .copy({-2, 0, 2, 3}, {0, 0, 4, 3})
                                          .copy({2, -1, 7, 2}, {2, 0, 7, 3})
                                          .copy({6, 1, 9, 5}, {4, 1, 7, 5})
                                          .copy({0, 4, 4, 6}, {0, 3, 4, 5})
                                          .bitmap()));
}

// On a picture one pixel wide (high) a pinwheel quadrant's source starts a column (row)
// before NewPic. That part is cut with the matching part of the destination, which lies
// outside Screen anyway: every painted pixel is the one the quadrant's slide puts there.
TEST(TwoAxisStyles, PinwheelOnOnePixelPictures)
{
    struct Case {
        int w, h, x, y;
        std::vector<std::pair<Point, Point>> newPixels; // Screen pixel, NewPic pixel
    };
    const Case cases[] = {
        {1, 5, 1, 2, {{{0, 0}, {0, 1}}, {{0, 1}, {0, 2}}, {{0, 2}, {0, 2}}, {{0, 4}, {0, 3}}}},
        {5, 1, 2, 1,
         {{{0, 0}, {1, 0}}, {{1, 0}, {1, 0}}, {{2, 0}, {2, 0}}, {{3, 0}, {3, 0}}, {{4, 0}, {3, 0}}}},
        {1, 1, 1, 1, {{{0, 0}, {0, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const StyleFrame run = runStyleStep(57, c.w, c.h, c.x, c.y);
        ExpectedFrame expected(c.w, c.h);
        for (const auto& [at, from] : c.newPixels)
            expected.copy({at.x, at.y, at.x + 1, at.y + 1}, {from.x, from.y, from.x + 1, from.y + 1});
        EXPECT_TRUE(sameFrame(run.screen, expected.bitmap()));
    }
}

// The magnifications fill the whole area as soon as X and Y are above 0, each pixel
// taken from the part of NewPic that Src names.
TEST(TwoAxisStyles, MagnificationsFillTheArea)
{
    const int w = 37, h = 23;
    for (int style = 47; style <= 51; ++style)
        for (const auto& [x, y] : {std::pair{1, 1}, std::pair{20, 12}, std::pair{36, 22}}) {
            const StyleFrame run = runStyleStep(style, w, h, x, y);
            EXPECT_EQ(run.src.width(), x);
            EXPECT_EQ(run.src.height(), y);
            for (int py = 0; py < h; ++py)
                for (int px = 0; px < w; ++px) {
                    const Origin o = originAt(run.screen, px, py);
                    ASSERT_TRUE(o.isNew && run.src.contains(o.x, o.y))
                        << "style " << style << " at X " << x << ": (" << px << ", " << py
                        << ") is " << toString(o);
                }
        }
}

// The central rectangle of styles 51 to 53 is exactly X wide and Y high for any parity.
TEST(TwoAxisStyles, CentralRectangleIsExactlyXByY)
{
    for (const auto& [w, h] : {std::pair{10, 7}, std::pair{11, 8}})
        for (int x = 0; x <= w; ++x) {
            const int y = x * h / w;
            const StyleFrame box = runStyleStep(53, w, h, x, y);
            EXPECT_EQ(box.dst.width(), x);
            EXPECT_EQ(box.dst.height(), y);
            EXPECT_TRUE(sameFrame(box.screen, ExpectedFrame(w, h).inPlace(box.dst).bitmap()));
            EXPECT_EQ(runStyleStep(51, w, h, x, y).src, box.src);
            EXPECT_EQ(runStyleStep(52, w, h, x, y).dst, box.dst);
        }
}

// W = 9, H = 1000: X stays 0 for Progress 1 to 5, so the styles along both axes show
// nothing yet.
TEST(TwoAxisStyles, TallPictureShowsNothingWhileXIsZero)
{
    const int w = 9, h = 1000;
    for (int p = 1; p <= 5; ++p)
        for (int style = 35; style <= 53; ++style)
            EXPECT_TRUE(sameFrame(composeAt(style, w, h, p).screen, ExpectedFrame(w, h).bitmap()))
                << "style " << style << ", P " << p;
}

} // namespace
} // namespace vistrel::testing
