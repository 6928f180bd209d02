/*
 * Encodes small bitmaps as JPEG in memory and checks what the decoder makes of them. The full
 * decode from DecodeJpeg is the yardstick: scaled pictures are compared with its resampled copy
 * and crops with the same rectangle cut out by part(). Comparing decode with decode keeps JPEG's
 * own loss out of the differences, so crops and turned pictures can be held to a difference of 0.
 * The last tests cut, forge and damage the data and expect an error or pixels of the size asked
 * for.
 */
#include "platform/raster/JpegDecoder.h"

#include "platform/raster/Picture.h"
#include "tests/platform/raster/CodedBitmap.h"
#include "tests/platform/raster/ExifTestData.h"
#include "tests/platform/raster/JpegTestEncoder.h"
#include "tests/platform/raster/PictureChecks.h"
#include "tests/platform/raster/PrintTo.h"
#include "tests/platform/raster/ReferenceResample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>

namespace vistrel {
namespace {

using test::JpegKind;

// The rectangle is half-open and has to lie inside the bitmap, since nothing is clipped here. For
// {37, 21, 101, 90}, pixel (37, 21) lands at (0, 0) and the result is 64 x 69.
Bitmap24 part(const Bitmap24& b, const Rect& r)
{
    Bitmap24 out(r.width(), r.height());
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            out.setPixel(x - r.left, y - r.top, b.pixel(x, y));
    return out;
}

// Detail a camera's lens lets through: waves a few pixels long, no pixel noise.
Bitmap24 smoothPhoto(int width, int height)
{
    Bitmap24 b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            auto wave = [](double v) { return std::uint8_t(128 + 100 * std::sin(v)); };
            b.setPixel(x, y, {wave(x / 7.0 + y / 11.0), wave(x / 13.0) , wave((x - y) / 9.0)});
        }
    return b;
}

TEST(JpegDecoderTest, ScaleIsTheSmallestEighthsThatCover)
{
    struct Case {
        int pictureWidth, pictureHeight, width, height, eighths;
    };
    // A scale of n eighths gives each side times n / 8, rounded up, and n is right when both sides
    // reach the wanted size and n - 1 falls short. For 6000 x 4000 to 1620 x 1080, two eighths
    // give 1500 x 1000, too small, and three give 2250 x 1500. The last row needs 8 because seven
    // eighths of 600 is 525, below 590.
    for (Case c : {Case{6000, 4000, 1620, 1080, 3}, // 2250 x 1500
                   Case{6000, 4000, 1920, 1080, 3}, // width 2250 covers 1920
                   Case{6000, 4000, 750, 500, 1},   // exactly an eighth
                   Case{6000, 4000, 751, 500, 2},   // one pixel more
                   Case{4000, 6000, 1080, 1620, 3}, // upright
                   Case{1001, 1001, 126, 126, 1},   // libjpeg rounds up: 1001 / 8 -> 126
                   Case{1001, 1001, 127, 126, 2},
                   Case{800, 600, 800, 600, 8},     // full size
                   Case{800, 600, 2000, 100, 8},    // larger than the picture
                   Case{800, 600, 100, 590, 8}}) {  // one axis needs it all
        EXPECT_EQ(jpegScaleEighths(c.pictureWidth, c.pictureHeight, c.width, c.height), c.eighths)
            << c.pictureWidth << "x" << c.pictureHeight << " -> " << c.width << "x" << c.height;
    }
}

// libjpeg's scaled decode low-passes differently from the Lanczos filter, so only
// close, not equal: at exactly an eighth it is an 8 x 8 block average, which damps these
// waves a few levels more. A half-pixel shift or a wrong scale costs several levels.
// Enlargement goes through the full-size decode and is near exact.
TEST(JpegDecoderTest, FittedDecodeIsCloseToAFullDecodeResampled)
{
    const Bitmap24 picture = smoothPhoto(480, 320);
    const std::vector<std::uint8_t> jpeg = test::EncodeTestJpeg(picture, JpegKind::Colour, 92);
    const Bitmap24 full = DecodeJpeg(jpeg);
    struct Case {
        int width, height;
        double meanLimit;
    };
    // The sizes need different scales of the 480 x 320 picture: 162 x 108 is covered by three
    // eighths (180 x 120), 60 x 40 by exactly one, 301 x 199 by six because five give 300 columns,
    // and 640 x 427 is larger than the picture.
    for (Case c : {Case{162, 108, 1.5}, Case{60, 40, 4.0}, Case{301, 199, 1.5}, Case{640, 427, 0.05}}) {
        const Bitmap24 fitted = decodeJpegFitted(jpeg, c.width, c.height);
        ASSERT_EQ(fitted.width(), c.width);
        ASSERT_EQ(fitted.height(), c.height);
        const double mean = test::meanDifference(fitted, test::referenceResample(full, c.width, c.height));
        EXPECT_LE(mean, c.meanLimit) << c.width << "x" << c.height;
    }
}

TEST(JpegDecoderTest, CropIsThatPartOfTheFullDecode)
{
    const Bitmap24 picture = test::photoLikeBitmap(150, 97, 3);
    for (JpegKind kind : {JpegKind::Colour, JpegKind::ColourProgressive, JpegKind::Grey, JpegKind::AdobeCmyk}) {
        const std::vector<std::uint8_t> jpeg = test::EncodeTestJpeg(picture, kind);
        const Bitmap24 full = DecodeJpeg(jpeg);
        // With halved chroma the data is coded in 16 x 16 blocks, so the rectangles cover the
        // whole picture, block-aligned edges, edges inside blocks, the last pixel in a partly
        // filled block, one column and one row.
        for (Rect r : {Rect{0, 0, 150, 97}, Rect{16, 16, 80, 48}, Rect{37, 21, 101, 90}, Rect{149, 96, 150, 97},
                       Rect{1, 0, 2, 97}, Rect{0, 50, 150, 51}}) {
            const Bitmap24 crop = decodeJpegCrop(jpeg, r);
            ASSERT_EQ(crop.width(), r.width());
            ASSERT_EQ(crop.height(), r.height());
            EXPECT_EQ(test::maxDifference(crop, part(full, r)), 0) << int(kind) << " " << r.toString();
        }
    }
}

TEST(JpegDecoderTest, CropIsClippedToThePicture)
{
    const std::vector<std::uint8_t> jpeg = test::EncodeTestJpeg(test::photoLikeBitmap(40, 30, 1), JpegKind::Colour);
    const Bitmap24 full = DecodeJpeg(jpeg);
    // The rectangle sticks out 20 pixels left and right and 10 above and below. The crop has to
    // come back as 40 x 30, not padded to 80 x 50; maxDifference returns the largest int for
    // unequal sizes.
    const Bitmap24 centred = decodeJpegCrop(jpeg, {-20, -10, 60, 40});
    EXPECT_EQ(test::maxDifference(centred, full), 0);
    // Column 40 is one past the last, so clipping leaves nothing, and that is an empty bitmap
    // rather than an error.
    EXPECT_TRUE(decodeJpegCrop(jpeg, {40, 0, 80, 30}).isEmpty());
}

// An upright-taken phone photo (orientation 6): the caller asks for the upright size
// and rectangle and gets the upright pixels.
TEST(JpegDecoderTest, FittedAndCroppedPicturesStandUpright)
{
    const std::vector<std::uint8_t> plain = test::EncodeTestJpeg(test::photoLikeBitmap(96, 64, 2), JpegKind::Colour);
    for (int orientation : {3, 6, 7}) {
        const ExifOrientation turn(orientation);
        const std::vector<std::uint8_t> jpeg = test::withExifOrientation(plain, orientation);
        const JpegHeader header = readJpegHeader(jpeg);
        EXPECT_EQ(header.width, 96);
        EXPECT_EQ(header.orientation.value(), orientation);
        const Bitmap24 upright = turn.apply(DecodeJpeg(plain));
        ASSERT_EQ(header.uprightWidth(), upright.width());
        ASSERT_EQ(header.uprightHeight(), upright.height());

        const int w = upright.width() / 3, h = upright.height() / 3;
        const Bitmap24 fitted = decodeJpegFitted(jpeg, w, h);
        // The stored picture has to be fitted to the size it has before turning: for orientation 6
        // the upright 21 x 32 comes from a stored 32 x 21.
        const int sw = turn.swapsAxes() ? h : w, sh = turn.swapsAxes() ? w : h;
        EXPECT_EQ(test::maxDifference(fitted, turn.apply(decodeJpegFitted(plain, sw, sh))), 0) << orientation;

        const Rect visible{5, 9, 30, 50};
        EXPECT_EQ(test::maxDifference(decodeJpegCrop(jpeg, visible), part(upright, visible)), 0)
            << orientation;
    }
}

TEST(JpegDecoderTest, BadDataIsAClearError)
{
    const std::vector<std::uint8_t> jpeg = test::EncodeTestJpeg(test::photoLikeBitmap(64, 64, 4), JpegKind::Colour);
    for (std::size_t n : {std::size_t(0), std::size_t(1), std::size_t(100), jpeg.size() / 2, jpeg.size() - 3}) {
        const std::vector<std::uint8_t> cut(jpeg.begin(), jpeg.begin() + long(n));
        EXPECT_NE(test::pictureErrorOf([&] { decodeJpegFitted(cut, 20, 20); }), "") << n;
    }
    const std::vector<std::uint8_t> half(jpeg.begin(), jpeg.begin() + long(jpeg.size() / 2));
    EXPECT_EQ(test::pictureErrorOf([&] { decodeJpegFitted(half, 20, 20); }), "the JPEG picture is truncated");
    EXPECT_EQ(test::pictureErrorOf([&] { decodeJpegCrop(half, {0, 40, 64, 64}); }), "the JPEG picture is truncated");
    EXPECT_EQ(test::pictureErrorOf([&] { decodeJpegCrop(std::vector<std::uint8_t>{'B', 'M'}, {0, 0, 9, 9}); }),
              "the data is not a JPEG picture");

    std::vector<std::uint8_t> huge = jpeg;
    // In a baseline frame header the marker FF C0 is followed by two length bytes and one of
    // precision, then the height at i + 5 and the width at i + 7, high byte first. 60000 is
    // 0xEA60, so both become EA 60. The bound i + 8 keeps the last write inside the data.
    for (std::size_t i = 0; i + 8 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            huge[i + 5] = huge[i + 7] = 60000 >> 8;
            huge[i + 6] = huge[i + 8] = 60000 & 0xFF;
            break;
        }
    EXPECT_NE(test::pictureErrorOf([&] { decodeJpegFitted(huge, 100, 100); }).find("60000 x 60000"), std::string::npos);
    EXPECT_NE(test::pictureErrorOf([&] { decodeJpegCrop(huge, {0, 0, 100, 100}); }).find("60000 x 60000"), std::string::npos);
    EXPECT_THROW(decodeJpegFitted(jpeg, 0, 10), std::invalid_argument);
}

// Damage anywhere, the EXIF segment included: the asked-for pixels or a PictureError.
TEST(JpegDecoderTest, CorruptPhotosFailCleanlyOrDecode)
{
    const std::vector<std::uint8_t> good =
        test::withExifOrientation(test::EncodeTestJpeg(test::photoLikeBitmap(48, 40, 6), JpegKind::Colour), 6);
    std::mt19937 rng(3);
    for (int round = 0; round < 200; ++round) {
        std::vector<std::uint8_t> bytes = good;
        // One to four bytes are overwritten per round. The seed is fixed, so a failing round meets
        // the same damage on the next run.
        for (int k = 0; k < 1 + round % 4; ++k)
            bytes[rng() % bytes.size()] = std::uint8_t(rng());
        try {
            const Bitmap24 fitted = decodeJpegFitted(bytes, 13, 17);
            EXPECT_TRUE(fitted.width() == 13 && fitted.height() == 17) << round;
            // The rectangle is 17 wide. A damaged header may claim a narrower picture, and
            // clipping then makes the crop smaller, hence a limit and not an equality.
            EXPECT_LE(decodeJpegCrop(bytes, {3, 5, 20, 30}).width(), 17) << round;
        } catch (const PictureError& e) {
            EXPECT_NE(std::string(e.what()), "");
        }
    }
}

} // namespace
} // namespace vistrel
