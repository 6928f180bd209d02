#include "show/PictureFill.h"
#include "show/PictureLoad.h"

#include "platform/raster/Picture.h"

#include <gtest/gtest.h>

namespace vistrel {
namespace {

constexpr Rgb kTop{0, 0, 255}, kMiddle{0, 200, 0}, kBottom{255, 0, 0};

// A picture in three bands: an eighth on top, an eighth at the bottom, the middle
// between, so a crop shows which bands survived.
Bitmap24 banded(int width, int height)
{
    Bitmap24 b(width, height, kMiddle);
    b.fill({0, 0, width, height / 8}, kTop);
    b.fill({0, height - height / 8, width, height}, kBottom);
    return b;
}

bool rowsHold(const Bitmap24& b, const Rect& area, Rgb colour, int tolerance = 24)
{
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const Rgb p = b.pixel(x, y);
            if (std::abs(p.r - colour.r) > tolerance || std::abs(p.g - colour.g) > tolerance
                || std::abs(p.b - colour.b) > tolerance)
                return false;
        }
    return true;
}

bool anyPixel(const Bitmap24& b, const Rect& area, bool (*test)(Rgb))
{
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (test(b.pixel(x, y)))
                return true;
    return false;
}

Bitmap24 loaded(int width, int height, FillMode fill, int maxCrop = 15)
{
    PictureLoad load(true, 320, 180); // a 16:9 screen
    load.setFill(fill, maxCrop);
    return load.decode(EncodeBmp(banded(width, height)));
}

TEST(PictureFillTest, FourByThreeOnSixteenByNine)
{
    const Bitmap24 letterbox = loaded(400, 300, FillMode::Letterbox);
    EXPECT_EQ(letterbox.rect(), (Rect{0, 0, 240, 180})) << "fitted, the background beside it";

    // Crop covers the screen and cuts a quarter of the picture, top and bottom alike:
    // the outer bands (an eighth each) are gone, the middle fills the screen.
    const Bitmap24 crop = loaded(400, 300, FillMode::Crop);
    ASSERT_EQ(crop.rect(), (Rect{0, 0, 320, 180}));
    EXPECT_TRUE(rowsHold(crop, {0, 2, 320, 178}, kMiddle));

    // Blur: the fitted picture in the middle as letterbox has it, a darker blurred copy
    // of it left and right where the background would be.
    const Bitmap24 blur = loaded(400, 300, FillMode::Blur);
    ASSERT_EQ(blur.rect(), (Rect{0, 0, 320, 180}));
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 240; ++x)
            ASSERT_EQ(blur.pixel(40 + x, y), letterbox.pixel(x, y)) << x << "," << y;
    for (const Rect side : {Rect{0, 0, 40, 180}, Rect{280, 0, 320, 180}}) {
        EXPECT_FALSE(anyPixel(blur, side, [](Rgb p) { return p == Rgb{}; })) << "no black bars";
        EXPECT_FALSE(anyPixel(blur, side, [](Rgb p) { return p.g > 190; })) << "darkened";
        EXPECT_TRUE(anyPixel(blur, side, [](Rgb p) { return p.g > 60 && p.r < 60 && p.b < 60; }))
            << "the picture's own colours";
    }

    // Auto: a quarter is more than 15 % to cut, so blur; with 30 % allowed, crop.
    EXPECT_FALSE(rowsHold(loaded(400, 300, FillMode::Auto), {0, 0, 320, 180}, kMiddle));
    EXPECT_EQ(loaded(400, 300, FillMode::Auto).pixel(0, 90), blur.pixel(0, 90));
    EXPECT_TRUE(rowsHold(loaded(400, 300, FillMode::Auto, 30), {0, 2, 320, 178}, kMiddle));
}

TEST(PictureFillTest, SixteenByNineOnSixteenByNineFillsAlike)
{
    const Bitmap24 letterbox = loaded(640, 360, FillMode::Letterbox);
    ASSERT_EQ(letterbox.rect(), (Rect{0, 0, 320, 180}));
    for (FillMode fill : {FillMode::Crop, FillMode::Blur, FillMode::Auto}) {
        const Bitmap24 filled = loaded(640, 360, fill);
        ASSERT_EQ(filled.rect(), letterbox.rect());
        EXPECT_TRUE(rowsHold(filled, {0, 0, 320, 22}, kTop, 40)) << "nothing cut";
        EXPECT_EQ(filled.pixel(160, 90), letterbox.pixel(160, 90));
    }
}

TEST(PictureFillTest, APortraitOnALandscapeScreen)
{
    // 3:4 on 16:9 cuts 58 % to cover: auto blurs; crop keeps only the middle.
    EXPECT_NEAR(cropPercent(300, 400, 320, 180), 57.8, 0.1);
    EXPECT_EQ(resolvedFill(FillMode::Auto, 15, 300, 400, 320, 180), FillMode::Blur);
    const Bitmap24 crop = loaded(300, 400, FillMode::Crop);
    ASSERT_EQ(crop.rect(), (Rect{0, 0, 320, 180}));
    EXPECT_TRUE(rowsHold(crop, {0, 0, 320, 180}, kMiddle));
}

TEST(PictureFillTest, NaturalSizeIgnoresTheFill)
{
    PictureLoad load(false, 320, 180);
    load.setFill(FillMode::Blur, 15);
    EXPECT_EQ(load.decode(EncodeBmp(banded(100, 80))).rect(), (Rect{0, 0, 100, 80}));
}

} // namespace
} // namespace vistrel
