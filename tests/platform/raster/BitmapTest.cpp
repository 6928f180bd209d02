/*
 * Checks the memory layout, resizing, filling, copying and size limits of the 24-bit and 32-bit
 * bitmaps, and the integer forms of a colour. Most tests draw with setPixel or fill and read back
 * through pixel, but some look at the raw rows, where a wrong byte order or row length would show.
 */
#include "platform/raster/Bitmap.h"
#include "tests/platform/raster/PrintTo.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace vistrel {
namespace {

const Rgb kRed{255, 0, 0};
const Rgb kBlue{0, 0, 255};

// Gives each position in a small bitmap its own colour, so a pixel that has moved is noticed. The
// fixed 77 keeps these colours apart from kRed and kBlue.
Rgb coordinateColour(int x, int y) { return {std::uint8_t(x), std::uint8_t(y), 77}; }

TEST(BitmapTest, PixelsSitAtTheirBytesInPaddedRows)
{
    Bitmap24 b(5, 3);
    EXPECT_EQ(b.stride(), 16u); // 15 bytes of pixels padded to 16
    b.setPixel(4, 2, {10, 20, 30});
    // Pixel 4 starts at byte 4 * 3 = 12 of its row.
    const std::uint8_t* p = b.row(2) + 12;
    EXPECT_EQ(p[0], 30); // blue
    EXPECT_EQ(p[1], 20); // green
    EXPECT_EQ(p[2], 10); // red
    EXPECT_EQ(b.row(2) - b.row(1), 16);
}

TEST(BitmapTest, ResizeKeepsTheTopLeftAndFillsWhatIsAdded)
{
    // Covers growing both ways, shrinking both ways, growing in one direction while the other
    // shrinks, and a width of zero.
    for (const auto& [w, h] : {std::pair{7, 5}, {3, 2}, {9, 3}, {2, 8}, {0, 4}}) {
        Bitmap24 b(4, 4, kRed);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                b.setPixel(x, y, coordinateColour(x, y));
        b.resize(w, h, kBlue);
        ASSERT_EQ(b.width(), w);
        ASSERT_EQ(b.height(), h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                EXPECT_EQ(b.pixel(x, y), x < 4 && y < 4 ? coordinateColour(x, y) : kBlue)
                    << w << "x" << h << " at " << x << "," << y;
    }
}

TEST(BitmapTest, FillStaysInsideTheBitmap)
{
    Bitmap24 b(6, 4, kRed);
    // The rectangle is left, top, right, bottom, with right and bottom left out. Cut to the 6 x 4
    // bitmap it covers columns 0 to 2 of rows 2 and 3.
    b.fill({-3, 2, 3, 9}, kBlue);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(b.pixel(x, y), x < 3 && y >= 2 ? kBlue : kRed) << x << "," << y;

    BitmapXrgb x(6, 4, kRed);
    // Cut to the bitmap, this leaves columns 4 and 5 of row 0.
    x.fill({4, -1, 99, 1}, kBlue);
    EXPECT_EQ(x.row(0)[4], 0x0000FFu);
    EXPECT_EQ(x.row(0)[3], 0xFF0000u);
    EXPECT_EQ(x.row(1)[5], 0xFF0000u);
}

TEST(BitmapTest, CloneIsIndependent)
{
    Bitmap24 a(3, 3, kRed);
    Bitmap24 b = a.clone();
    b.setPixel(1, 1, kBlue);
    EXPECT_EQ(a.pixel(1, 1), kRed);
    EXPECT_EQ(b.pixel(1, 1), kBlue);
    EXPECT_EQ(b.pixel(2, 2), kRed);
}

// A borrowed bitmap draws into its owner's rows and leaves them to their owner: freeing
// them would end the process here or when the vector goes.
TEST(BitmapTest, BorrowedRowsAreDrawnIntoAndNotFreed)
{
    std::vector<std::uint32_t> owner(6 * 4, 0x123456);
    {
        BitmapXrgb b = BitmapXrgb::borrowing(owner.data(), 6, 4);
        EXPECT_EQ(b.pixel(5, 3), (Rgb{0x12, 0x34, 0x56}));
        // Covers columns 1 and 2 of row 1, which are elements 7 and 8 of the vector because a row
        // is 6 pixels long.
        b.fill({1, 1, 3, 2}, kBlue);
    }
    EXPECT_EQ(owner[6 + 1], 0x0000FFu);
    EXPECT_EQ(owner[6 + 2], 0x0000FFu);
    EXPECT_EQ(owner[6 + 3], 0x123456u);
    owner.assign(1000, 0); // the vector's own memory is still its own to reallocate
}

TEST(BitmapTest, RefusesAbsurdSizes)
{
    // A side of 70000 is refused although one such row is small. 60000 x 60000 would take about
    // 10.8 billion bytes, more than 32 bits can count, so a size calculation that wrapped round
    // could pass it as small.
    EXPECT_THROW(Bitmap24(-1, 5), std::length_error);
    EXPECT_THROW(Bitmap24(70000, 1), std::length_error);
    EXPECT_THROW(Bitmap24(60000, 60000), std::length_error);
    EXPECT_THROW(Bitmap24::uninitialized(60000, 60000), std::length_error);
    EXPECT_THROW(BitmapXrgb(40000, 40000), std::length_error);
    EXPECT_TRUE(Bitmap24(0, 0).isEmpty());
}

TEST(BitmapTest, ColourReferencesAreBgrIntegers)
{
    EXPECT_EQ(Rgb::fromColorRef(0x0000FF), kRed);
    EXPECT_EQ(Rgb::fromColorRef(0xFF0000), kBlue);
    EXPECT_EQ((Rgb{1, 2, 3}).toColorRef(), 0x030201u);
    EXPECT_EQ((Rgb{1, 2, 3}).toXrgb(), 0x010203u);
}

} // namespace
} // namespace vistrel
