#include "picshow/PicShowGeometry.h"

#include "tests/picshow/EngineTestHost.h"

#include <gtest/gtest.h>

namespace vistrel {
namespace {

using test::codedBitmap;
using test::xrgbPixel;

TEST(FitRect, KeepsAspectRatioCentredInBounds)
{
    struct Case {
        Rect source, bounds, expected;
    };
    const Case cases[] = {
        // Wider bounds: full height, centred horizontally (MulDiv rounds 666.67 to 667).
        {{0, 0, 400, 300}, {0, 0, 1000, 500}, {166, 0, 833, 500}},
        // Taller bounds: full width, centred vertically.
        {{0, 0, 400, 300}, {0, 0, 400, 1000}, {0, 350, 400, 650}},
        // Equal ratios take the second branch and fill the bounds exactly.
        {{0, 0, 200, 100}, {0, 0, 400, 200}, {0, 0, 400, 200}},
        // Source position does not matter; bounds position does.
        {{-50, -50, 550, 450}, {10, 20, 310, 520}, {10, 145, 310, 395}},
        // A side that would round to nothing keeps one pixel, centred.
        {{0, 0, 60000, 1}, {0, 0, 1920, 1080}, {0, 539, 1920, 540}},
        {{0, 0, 1, 60000}, {0, 0, 1920, 1080}, {959, 0, 960, 1080}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitRect(c.source, c.bounds), c.expected) << c.source.toString() << " in " << c.bounds.toString();
}

// Every pixel of the area shows the tile at (x mod tw, y mod th), and nothing outside
// the limit is touched.
TEST(TileDraw, CoversAreaFromItsCornerAndRespectsLimit)
{
    const Bitmap24 tile = codedBitmap(100, 100, 7);
    BitmapXrgb surface(250, 200, {1, 2, 3});
    TileDraw(surface, surface.rect(), &tile, surface.rect());
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 250; ++x)
            ASSERT_EQ(xrgbPixel(surface, x, y), tile.pixel(x % 100, y % 100)) << x << "," << y;

    BitmapXrgb limited(250, 200, {1, 2, 3});
    const Rect limit{120, 30, 180, 90};
    TileDraw(limited, {10, 10, 250, 200}, &tile, limit);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 250; ++x) {
            const Rgb expected = limit.contains(x, y) ? tile.pixel((x - 10) % 100, (y - 10) % 100) : Rgb{1, 2, 3};
            ASSERT_EQ(xrgbPixel(limited, x, y), expected) << x << "," << y;
        }
}

TEST(TileDraw, AbsentOrEmptyTileDrawsNothing)
{
    BitmapXrgb surface(20, 20, {9, 9, 9});
    const Bitmap24 empty;
    TileDraw(surface, surface.rect(), nullptr, surface.rect());
    TileDraw(surface, surface.rect(), &empty, surface.rect());
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(xrgbPixel(surface, x, y), (Rgb{9, 9, 9}));
}

} // namespace
} // namespace vistrel
