// Properties every rectangle style shares, and the rectangles of all 57 styles in one
// mid-transition frame.
#include "tests/picshow/RectangleStyleHarness.h"

#include "picshow/FrameBuilder.h"
#include "picshow/RectangleStyles.h"

#include <gtest/gtest.h>

#include <set>

namespace vistrel::testing {
namespace {

// W = 800, H = 600 at X = 300, Y = 225: the pieces each style invalidates in drawing
// order (the last one is the final Dst), and the final Src.
struct MidFrameCase {
    int style;
    // Compared as a whole list, so a missing piece or a changed order fails as well.
    std::vector<Rect> invalidated;
    Rect src;
};

// As a final Src this means the whole new picture is used: squeezed if Dst is smaller, sliding if
// Dst has the full size but lies partly off the frame.
constexpr Rect kWhole{0, 0, 800, 600};

// X and Y are both 37.5% of their side. Style 1 squeezes the whole picture into the strip from 800
// - 300 = 500 to 800, while style 3 moves it in unscaled at 500 to 1300. Style 6 uncovers the
// strip in place, so Src equals Dst. Centred pieces divide with truncation: style 28 starts at
// (600 - 225) / 2 = 187 and ends at 187 + 225 = 412. Style 9 magnifies instead, spreading the 300
// source columns 250 to 550 over 1800 columns.
const MidFrameCase kMidFrame[] = {
    {1, {{500, 0, 800, 600}}, kWhole},
    {2, {{0, 0, 300, 600}}, kWhole},
    {3, {{500, 0, 1300, 600}}, kWhole},
    {4, {{-500, 0, 300, 600}}, kWhole},
    {5, {{0, 0, 300, 600}}, {0, 0, 300, 600}},
    {6, {{500, 0, 800, 600}}, {500, 0, 800, 600}},
    {7, {{0, 0, 1300, 600}}, {0, 0, 300, 600}},
    {8, {{-500, 0, 800, 600}}, {500, 0, 800, 600}},
    {9, {{-500, 0, 1300, 600}}, {250, 0, 550, 600}},
    {10, {{250, 0, 550, 600}}, kWhole},
    {11, {{250, 0, 550, 600}}, {250, 0, 550, 600}},
    {12, {{0, 0, 151, 600}, {649, 0, 800, 600}}, {649, 0, 800, 600}},
    {13, {{0, 0, 151, 600}, {649, 0, 800, 600}}, {400, 0, 800, 600}},
    {14, {{300, 0, 382, 600}, {0, 0, 300, 600}}, {0, 0, 300, 600}},
    {15, {{420, 0, 502, 600}, {500, 0, 800, 600}}, {500, 0, 800, 600}},
    {16, {{0, 0, 300, 600}, {300, 0, 800, 600}}, {300, 0, 340, 600}},
    {17, {{500, 0, 800, 600}, {0, 0, 500, 600}}, {460, 0, 500, 600}},
    {18, {{0, 375, 800, 600}}, kWhole},
    {19, {{0, 0, 800, 225}}, kWhole},
    {20, {{0, 375, 800, 975}}, kWhole},
    {21, {{0, -375, 800, 225}}, kWhole},
    {22, {{0, 0, 800, 225}}, {0, 0, 800, 225}},
    {23, {{0, 375, 800, 600}}, {0, 375, 800, 600}},
    {24, {{0, 0, 800, 975}}, {0, 0, 800, 225}},
    {25, {{0, -375, 800, 600}}, {0, 375, 800, 600}},
    {26, {{0, -375, 800, 975}}, {0, 187, 800, 412}},
    {27, {{0, 187, 800, 412}}, kWhole},
    {28, {{0, 187, 800, 412}}, {0, 187, 800, 412}},
    {29, {{0, 0, 800, 113}, {0, 487, 800, 600}}, {0, 487, 800, 600}},
    {30, {{0, 0, 800, 113}, {0, 487, 800, 600}}, {0, 300, 800, 600}},
    {31, {{0, 225, 800, 287}, {0, 0, 800, 225}}, {0, 0, 800, 225}},
    {32, {{0, 315, 800, 377}, {0, 375, 800, 600}}, {0, 375, 800, 600}},
    {33, {{0, 0, 800, 225}, {0, 225, 800, 600}}, {0, 225, 800, 255}},
    {34, {{0, 375, 800, 600}, {0, 0, 800, 375}}, {0, 345, 800, 375}},
    {35, {{500, 375, 800, 600}}, kWhole},
    {36, {{500, 0, 800, 225}}, kWhole},
    {37, {{0, 0, 300, 225}}, kWhole},
    {38, {{0, 375, 300, 600}}, kWhole},
    {39, {{500, 375, 1300, 975}}, kWhole},
    {40, {{500, -375, 1300, 225}}, kWhole},
    {41, {{-500, -375, 300, 225}}, kWhole},
    {42, {{-500, 375, 300, 975}}, kWhole},
    {43, {{0, 0, 300, 225}}, {0, 0, 300, 225}},
    {44, {{0, 375, 300, 600}}, {0, 375, 300, 600}},
    {45, {{500, 375, 800, 600}}, {500, 375, 800, 600}},
    {46, {{500, 0, 800, 225}}, {500, 0, 800, 225}},
    {47, {{0, 0, 1300, 975}}, {0, 0, 300, 225}},
    {48, {{0, -375, 1300, 600}}, {0, 375, 300, 600}},
    {49, {{-500, -375, 800, 600}}, {500, 375, 800, 600}},
    {50, {{-500, 0, 800, 975}}, {500, 0, 800, 225}},
    {51, {{-500, -375, 1300, 975}}, {250, 187, 550, 412}},
    {52, {{250, 187, 550, 412}}, kWhole},
    {53, {{250, 187, 550, 412}}, {250, 187, 550, 412}},
    {54, {{0, 0, 800, 112}, {0, 488, 800, 600}, {0, 0, 150, 600}, {650, 0, 800, 600}},
     {650, 0, 800, 600}},
    {55, {{0, 0, 151, 113}, {0, 487, 151, 600}, {649, 487, 800, 600}, {649, 0, 800, 113}},
     {649, 0, 800, 113}},
    {56, {{0, 0, 151, 113}, {0, 488, 151, 600}, {650, 488, 800, 600}, {650, 0, 800, 113}},
     {401, 0, 800, 301}},
    {57, {{-250, 0, 151, 301}, {399, -187, 800, 113}, {650, 299, 1050, 600}, {0, 488, 401, 787}},
     {0, 301, 401, 600}},
};

TEST(RectangleStyles, MidFramePiecesAndFinalRectangles)
{
    // The table must have as many rows as the highest style number, so a style added without its
    // row fails here.
    ASSERT_EQ(std::size(kMidFrame), std::size_t(kLastRectangleStyle));
    for (const MidFrameCase& c : kMidFrame) {
        SCOPED_TRACE("style " + std::to_string(c.style));
        // The final copy is left out because only the rectangles are compared, not the pixels.
        const StyleFrame run = runStyleStep(c.style, 800, 600, 300, 225, false);
        EXPECT_EQ(run.invalidated, c.invalidated);
        EXPECT_EQ(run.dst, c.invalidated.back());
        EXPECT_EQ(run.src, c.src);
    }
}

// Sizes that stress the divisions: one-pixel sides, odd sides, sides below 20 (no smear
// strip) and below 10 (no fold), portrait and landscape.
const std::pair<int, int> kSizes[] = {{1, 1}, {1, 6}, {6, 1}, {2, 2}, {7, 5},
                                      {5, 7}, {9, 40}, {21, 20}, {40, 3}};

// The final Src of every style stays inside NewPic at every Progress (the smears late
// in the transition and the pinwheel on one-pixel pictures included), so the frame
// builder's copy never reaches outside it.
TEST(RectangleStyles, FinalSourceStaysInsideNewPicture)
{
    for (const auto& [w, h] : kSizes)
        for (int style = kFirstRectangleStyle; style <= kLastRectangleStyle; ++style)
            for (int p = 0; p <= 100; ++p) {
                // X and Y come from the real notation at each Progress, including 0 and 100. The
                // style is called directly there too, which is stricter than what the frame
                // builder asks of it between 1 and 99.
                const FrameNotation n = frameNotation(w, h, p, 4);
                const StyleFrame run = runStyleStep(style, w, h, n.X, n.Y);
                const Rect src = run.src;
                // An empty Src passes wherever it lies, since it holds no pixels to copy.
                // Otherwise right and bottom are exclusive edges and may equal w and h.
                const bool inside = src.isEmpty()
                                 || (src.left >= 0 && src.top >= 0 && src.right <= w && src.bottom <= h);
                EXPECT_TRUE(inside) << "style " << style << " at " << w << "x" << h << ", P " << p
                                    << ": Src " << src.toString();
            }
}

// The first frame of a transition: only the sliver styles show anything of NewPic.
TEST(RectangleStyles, ProgressZeroShowsOldPictureExceptSlivers)
{
    // In kMidFrame, style 12 has a strip 151 wide for X = 300 and style 29 one 113 high for Y =
    // 225, which is half plus one. With X and Y at 0 the same sum still leaves one pixel of the
    // new picture, so these styles cannot match the plain old one.
    const std::set<int> slivers{12, 13, 29, 30, 55, 56, 57};
    for (const auto& [w, h] : kSizes)
        for (int style = kFirstRectangleStyle; style <= kLastRectangleStyle; ++style) {
            if (slivers.contains(style))
                continue;
            const ComposedFrame frame = composeAt(style, w, h, 0);
            // An ExpectedFrame with no pieces laid on it is just the old picture.
            EXPECT_TRUE(sameFrame(frame.screen, ExpectedFrame(w, h).bitmap()))
                << "style " << style << " at " << w << "x" << h;
        }
}

TEST(RectangleStyles, ProgressHundredShowsNewPictureWhole)
{
    for (const auto& [w, h] : kSizes)
        for (int style = kFirstRectangleStyle; style <= kLastRectangleStyle; ++style) {
            const ComposedFrame frame = composeAt(style, w, h, 100);
            // Each pixel must also be at its own coordinates, so a new picture that is still
            // shifted or scaled at the end fails, even if it fills the frame.
            EXPECT_TRUE(sameFrame(frame.screen, codedPicture(w, h, true)))
                << "style " << style << " at " << w << "x" << h;
        }
}

// Between the ends each pixel is either the old one in place or some pixel of NewPic.
TEST(RectangleStyles, MidFramesHoldOnlyOldPixelsInPlaceOrNewPixels)
{
    for (const auto& [w, h] : kSizes)
        for (int style = kFirstRectangleStyle; style <= kLastRectangleStyle; ++style)
            for (int p : {1, 33, 50, 99}) {
                const ComposedFrame frame = composeAt(style, w, h, p);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const Origin o = originAt(frame.screen, x, y);
                        // A new pixel may come from anywhere in the picture, because styles move,
                        // stretch and smear it, so only the bounds are checked. No test for
                        // negative values is needed, as originAt masks both coordinates. An old
                        // pixel must sit exactly where it started, which catches a style that
                        // shifts or overwrites the old picture with itself.
                        const bool fine = o.isNew ? (o.x < w && o.y < h) : (o.x == x && o.y == y);
                        // Stops at the first bad pixel, as one misplaced piece would otherwise
                        // report hundreds.
                        ASSERT_TRUE(fine) << "style " << style << " at " << w << "x" << h << ", P "
                                          << p << ": pixel (" << x << ", " << y << ") is "
                                          << toString(o);
                    }
            }
}

} // namespace
} // namespace vistrel::testing
