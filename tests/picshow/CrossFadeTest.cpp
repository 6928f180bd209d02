#include "picshow/CrossFade.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vistrel {
namespace {

// The multiply-shift quotient is exact for every product a byte and a percentage make.
TEST(CrossFade, DivisionByOneHundredIsExactOverTheWholeRange)
{
    for (unsigned n = 0; n <= 255 * 100; ++n)
        ASSERT_EQ(divideBy100(n), n / 100) << n;
}

std::uint8_t plainBlend(int d, int s, int percent)
{
    return std::uint8_t(d * (100 - percent) / 100 + s * percent / 100);
}

// Every pair of bytes at every percentage: the destination holds byte x and the
// source byte y at pixel (x, y), in all three channels.
TEST(CrossFade, EveryBytePairAtEveryPercentage)
{
    Bitmap24 src(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            src.setPixel(x, y, Rgb{std::uint8_t(y), std::uint8_t(y), std::uint8_t(y)});
    for (int percent = 0; percent <= 100; ++percent) {
        Bitmap24 dst(256, 256);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                dst.setPixel(x, y, Rgb{std::uint8_t(x), std::uint8_t(x), std::uint8_t(x)});
        CrossFade(dst, src, percent);
        for (int y = 0; y < 256; ++y) {
            const std::uint8_t* row = dst.row(y);
            for (int i = 0; i < 256 * 3; ++i)
                ASSERT_EQ(row[i], plainBlend(i / 3, y, percent))
                    << "d " << i / 3 << " s " << y << " at " << percent;
        }
    }
}

TEST(CrossFade, NamedCases)
{
    struct Case {
        std::uint8_t d, s;
        int percent;
        std::uint8_t result;
    };
    for (Case c : {Case{255, 255, 50, 254}, Case{200, 100, 50, 150}, Case{17, 230, 0, 17},
                   Case{17, 230, 100, 230}, Case{255, 255, 99, 254}, Case{255, 0, 99, 2}}) {
        Bitmap24 dst(1, 1, Rgb{c.d, c.d, c.d});
        Bitmap24 src(1, 1, Rgb{c.s, c.s, c.s});
        CrossFade(dst, src, c.percent);
        EXPECT_EQ(dst.row(0)[0], c.result) << int(c.d) << " " << int(c.s) << " at " << c.percent;
    }
}

// Every width from 1 to 64 (the vector body and the byte tail, odd row lengths): each
// pixel right, and the row padding and the rows of a larger destination untouched.
TEST(CrossFade, EveryWidthLeavesTheRestOfTheDestinationAlone)
{
    for (int width = 1; width <= 64; ++width) {
        SCOPED_TRACE(width);
        Bitmap24 src(width, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x)
                src.setPixel(x, y, Rgb{std::uint8_t(x * 7), std::uint8_t(y * 50 + x), std::uint8_t(255 - x)});
        Bitmap24 dst(width + 2, 4, Rgb{90, 160, 210});
        const std::size_t padding = dst.stride() - std::size_t(dst.width()) * 3;
        for (int y = 0; y < 4; ++y)
            for (std::size_t i = 0; i < padding; ++i)
                dst.row(y)[dst.width() * 3 + i] = 0xA5;
        CrossFade(dst, src, 37);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < width + 2; ++x) {
                const Rgb expected = (y < 3 && x < width)
                                         ? Rgb{plainBlend(90, x * 7 % 256, 37),
                                               plainBlend(160, y * 50 + x, 37), plainBlend(210, 255 - x, 37)}
                                         : Rgb{90, 160, 210};
                ASSERT_EQ(dst.pixel(x, y), expected) << x << "," << y;
            }
            for (std::size_t i = 0; i < padding; ++i)
                ASSERT_EQ(dst.row(y)[dst.width() * 3 + i], 0xA5);
        }
    }
}

} // namespace
} // namespace vistrel
