#include "picshow/FrameBuilder.h"
#include "picshow/RegionStyles.h"
#include "picshow/StyleCatalogue.h"
#include "picshow/TriangleRegion.h"
#include "platform/raster/Arith.h"
#include "tests/picshow/RegionMask.h"

#include <gtest/gtest.h>

namespace vistrel {
namespace {

using test::Mask;

// Old and new pictures whose pixels name their coordinates and their picture (blue 10
// for the old one, 200 for the new one), so every frame pixel tells where it came from.
Bitmap24 namedPicture(int width, int height, std::uint8_t which)
{
    Bitmap24 picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, Rgb{std::uint8_t(x), std::uint8_t(y), which});
    return picture;
}

struct Pictures {
    Pictures(int width, int height)
        : oldPic(namedPicture(width, height, 10))
        , newPic(namedPicture(width, height, 200))
        , screen(width, height)
    {
    }
    Bitmap24 oldPic, newPic, screen;
    Random random;

    void compose(int style, int progress, int step = 4)
    {
        FrameInputs in{.Screen = screen,
                       .OldPic = oldPic,
                       .NewPic = newPic,
                       .random = random,
                       .style = style,
                       .step = step,
                       .invalidateArea = {},
                       .onBeforeNewFrame = {},
                       .onCustomDraw = {},
                       .onAfterNewFrame = {}};
        ASSERT_TRUE(ComposeFrame(in, progress));
    }
    bool screenEquals(const Bitmap24& picture) const
    {
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                if (!(screen.pixel(x, y) == picture.pixel(x, y)))
                    return false;
        return true;
    }
    // Which pixels show the new picture in place.
    Mask newPixels() const
    {
        return Mask::where(screen.width(), screen.height(),
                           [&](int x, int y) { return screen.pixel(x, y) == newPic.pixel(x, y); });
    }
};

// The region a style builds for one frame.
Region styleRegion(int style, int width, int height, int progress, int step = 4)
{
    Bitmap24 screen(width, height), newPic(width, height);
    Random random;
    const FrameInputs in{.Screen = screen,
                         .OldPic = newPic,
                         .NewPic = newPic,
                         .random = random,
                         .style = style,
                         .step = step,
                         .reverse = false,
                         .invalidateArea = {},
                         .onBeforeNewFrame = {},
                         .onCustomDraw = {},
                         .onAfterNewFrame = {}};
    StyleResult result = styleEntry(style)(Frame{frameNotation(width, height, progress, step), in});
    RegionResult* region = std::get_if<RegionResult>(&result);
    EXPECT_TRUE(region != nullptr) << style;
    return region ? std::move(region->shown) : Region();
}

constexpr bool isCrossFade(int style)
{
    return style == 118;
}
constexpr bool isSwing(int style)
{
    return style >= 119 && style <= 122;
}

TEST(RegionStyles, ProgressZeroShowsNothingOfTheNewPictureAndOneHundredAllOfIt)
{
    for (auto [width, height] : {std::pair{64, 48}, std::pair{48, 64}, std::pair{5, 3}}) {
        Pictures pictures(width, height);
        for (int style = kFirstRegionStyle; style <= kLastRegionStyle; ++style) {
            SCOPED_TRACE(testing::Message() << "style " << style << " on " << width << "x" << height);
            pictures.random = Random(style);
            pictures.compose(style, 0);
            EXPECT_TRUE(pictures.screenEquals(pictures.oldPic));
            pictures.compose(style, 100);
            EXPECT_TRUE(pictures.screenEquals(pictures.newPic));
        }
    }
}

// Every pixel of a region style's frame is the old or the new picture's own pixel at
// that place (a swing shows new pixels from other places); half-way both pictures show.
TEST(RegionStyles, MidwayFramesMixBothPictures)
{
    for (auto [width, height] : {std::pair{64, 48}, std::pair{48, 64}}) {
        Pictures pictures(width, height);
        for (int style = kFirstRegionStyle; style <= kLastRegionStyle; ++style) {
            if (isCrossFade(style))
                continue;
            for (int progress : {25, 50, 75}) {
                SCOPED_TRACE(testing::Message()
                             << "style " << style << " at " << progress << " on " << width << "x" << height);
                pictures.random = Random(style * 100 + progress);
                pictures.compose(style, progress);
                int fromOld = 0, fromNew = 0;
                for (int y = 0; y < height; ++y) {
                    for (int x = 0; x < width; ++x) {
                        const Rgb pixel = pictures.screen.pixel(x, y);
                        if (pixel == pictures.oldPic.pixel(x, y))
                            ++fromOld;
                        else if (isSwing(style) ? pixel.b == 200 : pixel == pictures.newPic.pixel(x, y))
                            ++fromNew;
                        else
                            ADD_FAILURE() << "pixel " << x << "," << y << " from neither picture";
                    }
                }
                if (progress == 50) {
                    EXPECT_GT(fromOld, 0);
                    EXPECT_GT(fromNew, 0);
                }
            }
        }
    }
}

TEST(RegionStyles, CrossFadeBlendsByTheProgress)
{
    Pictures pictures(6, 4);
    pictures.oldPic.fill(pictures.oldPic.rect(), Rgb{255, 200, 0});
    pictures.newPic.fill(pictures.newPic.rect(), Rgb{255, 100, 77});
    pictures.compose(118, 50);
    EXPECT_EQ(pictures.screen.pixel(5, 3), (Rgb{254, 150, 38}));
    pictures.compose(118, 1);
    EXPECT_EQ(pictures.screen.pixel(0, 0), (Rgb{254, 199, 0}));
}

// While X and Y are 0 (a small frame at a small progress) the iris out is empty and
// the iris in still covers the whole frame with its shape, so neither shows anything.
TEST(RegionStyles, IrisesShowNothingWhileTheExtentsAreZero)
{
    Pictures pictures(20, 20);
    for (int style : {84, 85}) {
        pictures.compose(style, 2);
        EXPECT_TRUE(pictures.screenEquals(pictures.oldPic)) << style;
    }
    EXPECT_FALSE(Mask::of(styleRegion(85, 20, 20, 50), 20, 20).isEmpty());
}

TEST(RegionStyles, TriangleGridIsEmptyBelowFivePixels)
{
    EXPECT_TRUE(styleRegion(117, 400, 300, 1).isEmpty());  // X = 4
    EXPECT_FALSE(styleRegion(117, 400, 300, 5).isEmpty()); // X = 20
}

// The grid is built from one triangle placed in every cell; it must hold exactly the
// pixels of the hundred triangles built one by one and united.
TEST(RegionStyles, TriangleGridIsTheUnionOfItsHundredTriangles)
{
    for (auto [width, height] : {std::pair{400, 300}, std::pair{123, 457}}) {
        for (int progress : {10, 37, 50, 81, 99}) {
            SCOPED_TRACE(testing::Message() << width << "x" << height << " at " << progress);
            const FrameNotation f = frameNotation(width, height, progress, 4);
            const int across = f.X / 5;
            const int down = MulDiv(across, height, width);
            Region expected;
            for (int i = 0; i < 10; ++i) {
                for (int j = 0; j < 10; ++j) {
                    const int x0 = j * width / 10, y0 = i * height / 10;
                    expected |= TriangleRegion(x0, y0, x0 + across, y0, x0, y0 + down);
                }
            }
            expected &= Region::rect(0, 0, width, height);
            EXPECT_EQ(styleRegion(117, width, height, progress), expected);
        }
    }
}

TEST(RegionStyles, CrossedLatticeIsWhereBothLatticesHaveArrived)
{
    const int width = 64, height = 48;
    for (int progress : {10, 30, 50, 60, 85}) {
        SCOPED_TRACE(progress);
        Mask fromRightBottom = Mask::of(styleRegion(86, width, height, progress), width, height);
        Mask fromLeftTop = Mask::of(styleRegion(89, width, height, progress), width, height);
        Mask both = Mask::where(
            width, height, [&](int x, int y) { return fromRightBottom.at(x, y) && fromLeftTop.at(x, y); });
        EXPECT_EQ(Mask::of(styleRegion(99, width, height, progress), width, height).picture(),
                  both.picture());
        if (progress >= 50) {
            EXPECT_FALSE(both.isEmpty());
        }
    }
}

// 800 x 600 with Step 4 (K = 36): at P = 48 (2X = 768) the snap fills every even band,
// at P = 50 (2X = 800) exactly the even bands show, at P = 52 (2X = 832) each odd band
// shows its first 32 pixels, at the right for 60 and 62, at the left for 61 and 63.
TEST(RegionStyles, DoubleStripsChangePhaseHalfWay)
{
    const int width = 800, height = 600;
    auto evenBand = [](int y) { return (y / 5) % 2 == 0; };
    for (int style : {60, 61, 62, 63}) {
        SCOPED_TRACE(style);
        for (int progress : {48, 50}) {
            Region strips = styleRegion(style, width, height, progress);
            EXPECT_EQ(Mask::of(strips, width, height),
                      Mask::where(width, height, [&](int, int y) { return evenBand(y); }))
                << progress;
        }
        const bool fromRight = style == 60 || style == 62;
        Region strips = styleRegion(style, width, height, 52);
        EXPECT_EQ(Mask::of(strips, width, height), Mask::where(width, height, [&](int x, int y) {
                      return evenBand(y) || (fromRight ? x >= width - 32 : x < 32);
                  }));
    }
}

// Halfway on a landscape frame with even sides the diagonal passes the centre.
TEST(RegionStyles, DiagonalWipesPassTheCentreHalfWay)
{
    const int width = 64, height = 48;
    struct Case {
        int style;
        int towardCornerX, towardCornerY; // the direction of the start corner
    };
    for (Case c : {Case{110, -1, -1}, Case{111, 1, -1}, Case{112, -1, 1}, Case{113, 1, 1}}) {
        Region wipe = styleRegion(c.style, width, height, 50);
        EXPECT_TRUE(wipe.contains(32 + 3 * c.towardCornerX, 24 + 3 * c.towardCornerY)) << c.style;
        EXPECT_FALSE(wipe.contains(32 - 3 * c.towardCornerX, 24 - 3 * c.towardCornerY)) << c.style;
    }
}

} // namespace
} // namespace vistrel
