#include "picshow/RotateOnto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vistrel {
namespace {

// A picture whose pixels tell where they came from: (x, y) holds (x, y, 1).
Bitmap24 coordinatePicture(int width, int height)
{
    Bitmap24 picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, Rgb{std::uint8_t(x), std::uint8_t(y), 1});
    return picture;
}

constexpr Rgb kOld{0, 0, 0};

TEST(RotateOnto, NoTurnCopiesThePictureExactly)
{
    for (auto [px, py] : {std::pair{-1, -1}, std::pair{13, 0}, std::pair{5, 7}}) {
        Bitmap24 src = coordinatePicture(13, 9);
        Bitmap24 dst(13, 9, kOld);
        RotateOnto(dst, src, px, py, 0.0);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(dst.pixel(x, y), src.pixel(x, y)) << x << "," << y;
    }
}

// The swings start a quarter turn away about a pivot just outside a corner: no pixel of
// the new picture lands in the frame.
TEST(RotateOnto, QuarterTurnAboutAnOutsidePivotCopiesNothing)
{
    const int width = 40, height = 30;
    for (auto [px, py] :
         {std::pair{-1, -1}, std::pair{-1, height}, std::pair{width, -1}, std::pair{width, height}}) {
        Bitmap24 src = coordinatePicture(width, height);
        Bitmap24 dst(width, height, kOld);
        RotateOnto(dst, src, px, py, std::numbers::pi / 2);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(dst.pixel(x, y), kOld) << "pivot " << px << "," << py << " at " << x << "," << y;
    }
}

// A half turn about the centre of an odd-sized picture mirrors both axes exactly.
TEST(RotateOnto, HalfTurnAboutTheCentreMirrorsBothAxes)
{
    Bitmap24 src = coordinatePicture(11, 7);
    Bitmap24 dst(11, 7, kOld);
    RotateOnto(dst, src, 5, 3, std::numbers::pi);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 11; ++x)
            ASSERT_EQ(dst.pixel(x, y), src.pixel(10 - x, 6 - y)) << x << "," << y;
}

// Against the formula evaluated plainly per pixel (nearbyint rounds half to even in the
// default rounding mode), at angles where ties and the frame border both occur.
TEST(RotateOnto, MatchesThePlainFormula)
{
    const int width = 37, height = 23;
    Bitmap24 src = coordinatePicture(width, height);
    for (double angle :
         {0.1, std::numbers::pi / 4, std::numbers::pi / 3, 1.2, std::numbers::pi / 2 - 0.01, -0.7}) {
        for (auto [px, py] :
             {std::pair{-1, -1}, std::pair{-1, height}, std::pair{width, height}, std::pair{18, 11}}) {
            Bitmap24 dst(width, height, kOld);
            RotateOnto(dst, src, px, py, angle);
            const double s = double(std::sin(static_cast<long double>(angle)));
            const double c = double(std::cos(static_cast<long double>(angle)));
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const double dx = x - px, dy = y - py;
                    const int sx = int(std::nearbyint(dx * c - dy * s)) + px;
                    const int sy = int(std::nearbyint(dx * s + dy * c)) + py;
                    const bool inside = sx >= 0 && sx < width && sy >= 0 && sy < height;
                    ASSERT_EQ(dst.pixel(x, y), inside ? src.pixel(sx, sy) : kOld)
                        << "angle " << angle << " pivot " << px << "," << py << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(RotateOnto, RoundsHalvesToEven)
{
    struct Case {
        double value;
        int rounded;
    };
    for (Case c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{-0.5, 0}, Case{-1.5, -2}, Case{-2.5, -2},
                   Case{2.4999999, 2}, Case{-3.7, -4}, Case{70000.5, 70000}}) {
        EXPECT_EQ(roundHalfEven(c.value), c.rounded) << c.value;
    }
}

} // namespace
} // namespace vistrel
