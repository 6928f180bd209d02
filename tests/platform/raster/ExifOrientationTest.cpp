#include "platform/raster/ExifOrientation.h"

#include "tests/platform/raster/CodedBitmap.h"
#include "tests/platform/raster/ExifTestData.h"
#include "tests/platform/raster/JpegTestEncoder.h"
#include "tests/platform/raster/PictureChecks.h"
#include "tests/platform/raster/PrintTo.h"

#include <gtest/gtest.h>

namespace vistrel {
namespace {

// The two plain turns the EXIF orientations are made of, written the obvious way.
Bitmap24 turnedClockwise(const Bitmap24& b)
{
    Bitmap24 out(b.height(), b.width());
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            out.setPixel(b.height() - 1 - y, x, b.pixel(x, y));
    return out;
}

Bitmap24 mirrored(const Bitmap24& b)
{
    Bitmap24 out(b.width(), b.height());
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            out.setPixel(b.width() - 1 - x, y, b.pixel(x, y));
    return out;
}

Bitmap24 turnedClockwise(const Bitmap24& b, int quarters)
{
    Bitmap24 out = b.clone();
    for (int i = 0; i < quarters; ++i)
        out = turnedClockwise(out);
    return out;
}

// What each orientation asks for, as the EXIF standard words it: mirror first, then
// turn clockwise.
struct Turn {
    int orientation;
    bool mirror;
    int quarters;
};

TEST(ExifOrientationTest, AllEightOrientationsStandUpright)
{
    const Bitmap24 stored = test::codedBitmap(7, 4, 9);
    for (Turn t : {Turn{1, false, 0}, Turn{2, true, 0}, Turn{3, false, 2}, Turn{4, true, 2},
                   Turn{5, true, 3}, Turn{6, false, 1}, Turn{7, true, 1}, Turn{8, false, 3}}) {
        const Bitmap24 expected = turnedClockwise(t.mirror ? mirrored(stored) : stored.clone(), t.quarters);
        Bitmap24 upright = ExifOrientation(t.orientation).apply(stored.clone());
        ASSERT_EQ(upright.width(), expected.width()) << t.orientation;
        ASSERT_EQ(upright.height(), expected.height()) << t.orientation;
        EXPECT_EQ(test::maxDifference(upright, expected), 0) << t.orientation;
        EXPECT_EQ(ExifOrientation(t.orientation).swapsAxes(), t.quarters % 2 == 1) << t.orientation;

        // A rectangle of the upright picture shows the stored pixels storedRect names.
        const Rect part{1, 2, 3, 4};
        const Rect from = ExifOrientation(t.orientation).storedRect(part, stored.width(), stored.height());
        for (int y = part.top; y < part.bottom; ++y)
            for (int x = part.left; x < part.right; ++x) {
                const Rgb p = upright.pixel(x, y);
                EXPECT_TRUE(from.contains(p.r, p.g)) << t.orientation << " " << x << "," << y;
            }
        EXPECT_EQ(from.width() * from.height(), part.width() * part.height()) << t.orientation;
    }
}

TEST(ExifOrientationTest, UnknownValuesLeaveThePictureAlone)
{
    for (int value : {0, 9, -1, 65535})
        EXPECT_EQ(ExifOrientation(value).value(), 1) << value;
}

// In either byte order, and wherever the segment stands before the scan: first, as
// cameras write it, or after JFIF and a comment (GIMP), or after an XMP segment.
TEST(ExifOrientationTest, ReadsTheTagInEitherByteOrderWhereverItsSegmentStands)
{
    const std::vector<std::uint8_t> jpeg = test::EncodeTestJpeg(Bitmap24(8, 8), test::JpegKind::Colour);
    EXPECT_EQ(ExifOrientation::read(jpeg).value(), 1);
    for (test::ExifPlace place : {test::ExifPlace::First, test::ExifPlace::AfterComment, test::ExifPlace::AfterXmp})
        for (int value = 1; value <= 8; ++value)
            for (bool bigEndian : {false, true})
                EXPECT_EQ(ExifOrientation::read(test::withExifOrientation(jpeg, value, bigEndian, place)).value(),
                          value)
                    << value << " " << bigEndian << " place " << int(place);
    EXPECT_EQ(ExifOrientation::read(test::withExifOrientation(jpeg, 200)).value(), 1);
}

// A damaged EXIF segment means no orientation, never a read outside the data.
TEST(ExifOrientationTest, DamagedExifReadsAsUpright)
{
    const std::vector<std::uint8_t> jpeg =
        test::withExifOrientation(test::EncodeTestJpeg(Bitmap24(8, 8), test::JpegKind::Colour), 6);
    for (std::size_t n = 0; n < 40; ++n) {
        const std::vector<std::uint8_t> cut(jpeg.begin(), jpeg.begin() + long(n));
        const int value = ExifOrientation::read(cut).value();
        EXPECT_TRUE(value == 1 || (value == 6 && n >= 32)) << n << " " << value;
    }
    std::vector<std::uint8_t> lying = jpeg;
    lying[4] = lying[5] = 0xFF; // the segment claims to run far past the data
    EXPECT_EQ(ExifOrientation::read(lying).value(), 1);
    // Behind other segments: a cut one, or one that claims to run past the data.
    const std::vector<std::uint8_t> gimp = test::withExifOrientation(
        test::EncodeTestJpeg(Bitmap24(8, 8), test::JpegKind::Colour), 6, false, test::ExifPlace::AfterComment);
    const std::size_t comment = 2 + 2 + (std::size_t(gimp[4]) << 8 | gimp[5]);
    ASSERT_EQ(gimp[comment + 1], 0xFE) << "the fixture";
    const std::size_t exif = comment + 2 + (std::size_t(gimp[comment + 2]) << 8 | gimp[comment + 3]);
    const std::size_t exifEnd = exif + 2 + (std::size_t(gimp[exif + 2]) << 8 | gimp[exif + 3]);
    for (std::size_t n = 0; n < exifEnd + 4; ++n) {
        const std::vector<std::uint8_t> cut(gimp.begin(), gimp.begin() + long(n));
        EXPECT_EQ(ExifOrientation::read(cut).value(), n >= exifEnd ? 6 : 1) << n;
    }
    for (std::size_t at : {comment, exif}) {
        lying = gimp;
        lying[at + 2] = lying[at + 3] = 0xFF;
        EXPECT_EQ(ExifOrientation::read(lying).value(), 1) << at;
    }
}

} // namespace
} // namespace vistrel
