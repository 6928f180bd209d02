// Styles 1 to 34: slivers, folds, smears, odd sizes, portrait pictures, and the
// vertical twins as exact transposes of the horizontal styles.
#include "tests/picshow/RectangleStyleHarness.h"

#include "picshow/AxisRules.h"
#include "platform/raster/Arith.h"

#include <gtest/gtest.h>

namespace vistrel::testing {
namespace {

TEST(OneAxisStyles, ProgressZeroSlivers)
{
    const int w = 9, h = 6;
    {
        SCOPED_TRACE("12: column 0 in place");
        const ComposedFrame f = composeAt(12, w, h, 0);
        EXPECT_TRUE(sameFrame(f.screen, ExpectedFrame(w, h).inPlace({0, 0, 1, h}).bitmap()));
        EXPECT_EQ(f.invalidated, (std::vector<Rect>{{0, 0, 1, h}, {w - 1, 0, w, h}}));
    }
    {
        SCOPED_TRACE("13: the left W / 2 + 1 columns squeezed into column 0");
        const ComposedFrame f = composeAt(13, w, h, 0);
        EXPECT_TRUE(sameFrame(f.screen, ExpectedFrame(w, h).stretch({0, 0, 1, h}, {0, 0, 5, h}).bitmap()));
        for (int y = 0; y < h; ++y) {
            const Origin o = originAt(f.screen, 0, y);
            EXPECT_TRUE(o.isNew && o.x <= 4 && o.y == y) << toString(o);
        }
    }
    {
        SCOPED_TRACE("29: row 0 in place");
        const ComposedFrame f = composeAt(29, w, h, 0);
        EXPECT_TRUE(sameFrame(f.screen, ExpectedFrame(w, h).inPlace({0, 0, w, 1}).bitmap()));
        EXPECT_EQ(f.invalidated, (std::vector<Rect>{{0, 0, w, 1}, {0, h - 1, w, h}}));
    }
    {
        SCOPED_TRACE("30: the top H / 2 + 1 rows squeezed into row 0");
        const ComposedFrame f = composeAt(30, w, h, 0);
        EXPECT_TRUE(sameFrame(f.screen, ExpectedFrame(w, h).stretch({0, 0, w, 1}, {0, 0, w, 4}).bitmap()));
        for (int x = 0; x < w; ++x) {
            const Origin o = originAt(f.screen, x, 0);
            EXPECT_TRUE(o.isNew && o.y <= 3 && o.x == x) << toString(o);
        }
    }
}

// At Progress 100 the extra pieces are still drawn and invalidated before NewPic is
// drawn whole; a smear's final Dst is then empty.
TEST(OneAxisStyles, ProgressHundredPieces)
{
    const int w = 9, h = 6;
    const ComposedFrame twelve = composeAt(12, w, h, 100);
    EXPECT_EQ(twelve.invalidated, (std::vector<Rect>{{0, 0, 5, h}, {4, 0, w, h}}));
    const ComposedFrame sixteen = composeAt(16, w, h, 100);
    EXPECT_EQ(sixteen.invalidated, (std::vector<Rect>{{0, 0, w, h}, {w, 0, w, h}}));
    EXPECT_TRUE(sameFrame(sixteen.screen, codedPicture(w, h, true)));

    // The pieces themselves, seen before the frame builder's last copy.
    const StyleFrame piece = runStyleStep(12, w, h, w, h, false);
    EXPECT_TRUE(sameFrame(piece.screen, ExpectedFrame(w, h).inPlace({0, 0, 5, h}).bitmap()));
    const StyleFrame smear = runStyleStep(16, w, h, w, h, false);
    EXPECT_TRUE(sameFrame(smear.screen, codedPicture(w, h, true)));
}

TEST(OneAxisStyles, FoldExtent)
{
    struct Case {
        int n, x, fold;
    };
    const Case cases[] = {
        {800, 0, 0},   {800, 1, 0},    {800, 100, 50}, // growing: x / 2 below n / 5
        {800, 159, 79}, {800, 160, 80}, {800, 300, 80}, // holding at n / 10
        {800, 640, 80}, {800, 641, 79}, {800, 700, 50}, // shrinking within n / 5 of the end
        {800, 800, 0},  {15, 6, 1},     {9, 5, 0},      // n < 10: never a fold
    };
    for (const Case& c : cases)
        EXPECT_EQ(foldExtent(c.n, c.x), c.fold) << "n " << c.n << ", x " << c.x;
}

// W = 800, X = 300: F = 80, the strip (380, 460) of NewPic mirrored onto the columns
// 300 to 381 (two columns more than the strip), the wiped part in place.
TEST(OneAxisStyles, FoldedWipeMirrorsTheNextStrip)
{
    const int w = 800, h = 4;
    const StyleFrame run = runStyleStep(14, w, h, 300, 1);
    ExpectedFrame expected(w, h);
    expected.stretch({381, 0, 299, h}, {380, 0, 460, h}).inPlace({0, 0, 300, h});
    EXPECT_TRUE(sameFrame(run.screen, expected.bitmap()));
    for (int y = 0; y < h; ++y) {
        EXPECT_EQ(originAt(run.screen, 381, y), (Origin{true, 380, y}));
        EXPECT_EQ(originAt(run.screen, 300, y), (Origin{true, 459, y}));
        EXPECT_EQ(originAt(run.screen, 382, y), (Origin{false, 382, y}));
        for (int x = 300; x < 381; ++x)
            EXPECT_GE(originAt(run.screen, x, y).x, originAt(run.screen, x + 1, y).x) << "column " << x;
    }
}

// W = 15, X = 6: F = 1, the single source column 7 painted over the columns 6, 7 and 8.
// Style 15 mirrors the other way: its extra columns fall into the wiped part.
TEST(OneAxisStyles, OneColumnFoldCoversThreeColumns)
{
    const int w = 15, h = 3;
    const StyleFrame near = runStyleStep(14, w, h, 6, 1);
    ExpectedFrame expected(w, h);
    expected.inPlace({0, 0, 6, h});
    for (int x = 6; x <= 8; ++x)
        expected.copy({x, 0, x + 1, h}, {7, 0, 8, h});
    EXPECT_TRUE(sameFrame(near.screen, expected.bitmap()));
    EXPECT_EQ(near.invalidated.front(), (Rect{6, 0, 9, h})); // all three repainted

    // Style 15: piece to (8, 9) from (7, 8), painted over 8..10, then 9..14 in place.
    const StyleFrame far = runStyleStep(15, w, h, 6, 1);
    ExpectedFrame expectedFar(w, h);
    expectedFar.copy({8, 0, 9, h}, {7, 0, 8, h}).inPlace({9, 0, w, h});
    EXPECT_TRUE(sameFrame(far.screen, expectedFar.bitmap()));
}

// Mid-transition a smear stretches the W / 20 columns after the boundary over the rest.
TEST(OneAxisStyles, SmearStretchesTheStripAfterTheBoundary)
{
    const int w = 100, h = 3;
    const StyleFrame run = runStyleStep(16, w, h, 40, 1);
    ExpectedFrame expected(w, h);
    expected.inPlace({0, 0, 40, h}).stretch({40, 0, w, h}, {40, 0, 45, h});
    EXPECT_TRUE(sameFrame(run.screen, expected.bitmap()));
    for (int x = 40; x < w; ++x) {
        const Origin o = originAt(run.screen, x, 1);
        EXPECT_TRUE(o.isNew && o.x >= 40 && o.x < 45 && o.y == 1) << toString(o);
    }
    EXPECT_EQ(originAt(run.screen, 40, 0).x, 40);
    EXPECT_EQ(originAt(run.screen, w - 1, 0).x, 44);
}

// Late in a smear the strip would reach past NewPic; it is cut at the edge, so what is
// left is uncovered in place and the old picture does not show again. Below 20 pixels
// there is no strip and the part beyond the boundary keeps the old picture.
TEST(OneAxisStyles, SmearEnds)
{
    struct Case {
        int style, w, h, x, y;
        Rect newInPlace; // the whole new part of the frame, in place
    };
    const Case cases[] = {
        {16, 100, 4, 97, 4, {0, 0, 100, 4}},  {17, 100, 4, 97, 4, {0, 0, 100, 4}},
        {33, 4, 100, 4, 97, {0, 0, 4, 100}},  {34, 4, 100, 4, 97, {0, 0, 4, 100}},
        {16, 19, 4, 7, 1, {0, 0, 7, 4}},      {17, 19, 4, 7, 1, {12, 0, 19, 4}},
        {33, 4, 19, 1, 7, {0, 0, 4, 7}},      {34, 4, 19, 1, 7, {0, 12, 4, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style) + " at " + std::to_string(c.w) + "x"
                     + std::to_string(c.h));
        const StyleFrame run = runStyleStep(c.style, c.w, c.h, c.x, c.y);
        EXPECT_TRUE(sameFrame(run.screen, ExpectedFrame(c.w, c.h).inPlace(c.newInPlace).bitmap()));
    }
}

TEST(OneAxisStyles, OddSizes)
{
    // W = 7, X = 6: the bands (0, 4) and (3, 7) overlap in column 3.
    const StyleFrame both = runStyleStep(12, 7, 2, 6, 2);
    EXPECT_EQ(both.invalidated, (std::vector<Rect>{{0, 0, 4, 2}, {3, 0, 7, 2}}));
    EXPECT_EQ(both.src, (Rect{3, 0, 7, 2}));
    EXPECT_TRUE(sameFrame(both.screen, codedPicture(7, 2, true)));

    // Style 9's Src is exactly X wide: W = 11, X = 4 gives (3, 7), magnified onto (-7, 18).
    const StyleFrame centre = runStyleStep(9, 11, 2, 4, 1);
    EXPECT_EQ(centre.src, (Rect{3, 0, 7, 2}));
    EXPECT_TRUE(
        sameFrame(centre.screen, ExpectedFrame(11, 2).stretch({-7, 0, 18, 2}, {3, 0, 7, 2}).bitmap()));
    for (int x = 0; x < 11; ++x) {
        const Origin o = originAt(centre.screen, x, 0);
        EXPECT_TRUE(o.isNew && o.x >= 3 && o.x < 7) << toString(o);
    }
}

// Slides show NewPic at natural size, shifted; only the part inside Screen is painted.
TEST(OneAxisStyles, SlidesPaintOnlyTheVisiblePart)
{
    const int w = 80, h = 3;
    const StyleFrame fromRight = runStyleStep(3, w, h, 30, 1);
    EXPECT_TRUE(
        sameFrame(fromRight.screen, ExpectedFrame(w, h).copy({50, 0, 130, h}, {0, 0, w, h}).bitmap()));
    const StyleFrame fromLeft = runStyleStep(4, w, h, 30, 1);
    EXPECT_TRUE(
        sameFrame(fromLeft.screen, ExpectedFrame(w, h).copy({-50, 0, 30, h}, {0, 0, w, h}).bitmap()));
}

// W = 9, H = 1000: for Progress 1 to 5, Y grows while X stays 0. The horizontal styles
// show nothing but the one-column bands of 12 and 13 (the smear strip is empty below
// 20 columns); their vertical twins advance.
TEST(OneAxisStyles, TallPictureKeepsHorizontalStylesStill)
{
    const int w = 9, h = 1000;
    for (int p = 1; p <= 5; ++p) {
        const int y = 10 * p;
        for (int style = 1; style <= 17; ++style) {
            SCOPED_TRACE("style " + std::to_string(style) + ", P " + std::to_string(p));
            ExpectedFrame expected(w, h);
            if (style == 12)
                expected.inPlace({0, 0, 1, h}).inPlace({w - 1, 0, w, h});
            if (style == 13)
                expected.stretch({0, 0, 1, h}, {0, 0, 5, h}).stretch({w - 1, 0, w, h}, {4, 0, w, h});
            EXPECT_TRUE(sameFrame(composeAt(style, w, h, p).screen, expected.bitmap()));
        }
        // The wipe from the top has uncovered Y rows.
        EXPECT_TRUE(sameFrame(composeAt(22, w, h, p).screen,
                              ExpectedFrame(w, h).inPlace({0, 0, w, y}).bitmap()));
    }
    // From 20 columns on, the smear strip is one column wide and covers the whole picture.
    const ComposedFrame smear = composeAt(16, 30, h, 1);
    EXPECT_TRUE(sameFrame(smear.screen, ExpectedFrame(30, h).stretch({0, 0, 30, h}, {0, 0, 1, h}).bitmap()));
    for (int x = 0; x < 30; ++x)
        EXPECT_EQ(originAt(smear.screen, x, 500), (Origin{true, 0, 500}));
}

Bitmap24 transposed(const Bitmap24& frame)
{
    Bitmap24 t(frame.height(), frame.width());
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const Origin o = originAt(frame, x, y);
            t.setPixel(y, x, codedColor({o.isNew, o.y, o.x}));
        }
    return t;
}

Rect transposed(const Rect& r) { return {r.top, r.left, r.bottom, r.right}; }

// Style n + 17 on a picture is style n on the transposed picture, transposed back:
// same pixels, same pieces, same order.
TEST(OneAxisStyles, VerticalTwinIsTheTransposedHorizontalStyle)
{
    struct Size {
        int w, h, x, y;
    };
    const Size sizes[] = {{37, 23, 11, 7}, {40, 31, 33, 26}, {15, 12, 6, 5}, {8, 8, 1, 1}};
    for (const Size& s : sizes)
        for (int style = 1; style <= 17; ++style) {
            SCOPED_TRACE("style " + std::to_string(style) + " at " + std::to_string(s.w) + "x"
                         + std::to_string(s.h));
            const StyleFrame horizontal = runStyleStep(style, s.w, s.h, s.x, s.y);
            const StyleFrame vertical = runStyleStep(style + 17, s.h, s.w, s.y, s.x);
            EXPECT_TRUE(sameFrame(transposed(vertical.screen), horizontal.screen));
            ASSERT_EQ(vertical.invalidated.size(), horizontal.invalidated.size());
            for (std::size_t i = 0; i < vertical.invalidated.size(); ++i)
                EXPECT_EQ(transposed(vertical.invalidated[i]), horizontal.invalidated[i]);
            EXPECT_EQ(transposed(vertical.src), horizontal.src);
        }
}

} // namespace
} // namespace vistrel::testing
