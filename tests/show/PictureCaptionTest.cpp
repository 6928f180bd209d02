/*
 * Draws captions on generated JPEGs through PictureLoad and takes the rectangle of pixels that
 * differ from an uncaptioned decode as the caption. Place, size and colours are judged from that
 * rectangle, while the wording is compared separately as plain strings. Both decodes use the same
 * file and the same screen size, so a difference can only come from the caption. The fixture sets
 * LC_ALL to C around each test, because dates are formatted by the process's locale settings.
 */
#include "show/PictureCaption.h"
#include "show/PictureCaptions.h"
#include "show/PictureLoad.h"

#include "platform/raster/Picture.h"
#include "tests/common/TestFiles.h"
#include "tests/platform/raster/ExifTestData.h"
#include "tests/platform/raster/JpegTestEncoder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vistrel {
namespace {

// 128 lies between the limits used for the caption's colours, above 230 and below 90, so a pixel
// beyond either one was not there in the photo.
constexpr Rgb kGrey{128, 128, 128};

// A photo taken on 14 July 2021 with a description and a position, in one grey.
std::vector<std::uint8_t> photoWithDetails(const PhotoDetails& details, int width = 640, int height = 360)
{
    return test::withSegment(test::EncodeTestJpeg(Bitmap24(width, height, kGrey), test::JpegKind::Colour, 95),
                             exifSegmentFor(details));
}

PhotoDetails holiday()
{
    PhotoDetails details;
    details.taken = PhotoDate{2021, 7, 14, 21, 30, 0};
    details.description = "Fireworks";
    // A negative longitude is west: -6.6323 is expected as "6.6323° W" in the text test.
    details.position = GeoPosition{46.5197, -6.6323};
    return details;
}

// The smallest rectangle holding the pixels where two pictures differ.
Rect changedArea(const Bitmap24& a, const Bitmap24& b)
{
    // The box starts inside out, so the first differing pixel sets all four sides: one at (5, 7)
    // gives {5, 7, 6, 8}, right and bottom being one past it.
    Rect box{a.width(), a.height(), 0, 0};
    // The loops run over the size of a, so b must be at least as large.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!(a.pixel(x, y) == b.pixel(x, y))) {
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
            }
    return box.isEmpty() ? Rect{} : box;
}

// Stops at the first pixel that passes; an empty area gives false. The test is a plain function
// pointer, so lambdas passed here cannot capture.
bool holds(const Bitmap24& b, const Rect& area, bool (*test)(Rgb))
{
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (test(b.pixel(x, y)))
                return true;
    return false;
}

class CLocale : public testing::Test {
protected:
    // LC_ALL outranks LC_TIME and LANG, so this one variable is enough.
    void SetUp() override
    {
        // The user's LC_TIME decides how dates read; these tests read them in C.
        ::setenv("LC_ALL", "C", 1);
    }
    // Also clears the locale that a test has set for itself, so it does not reach the next one.
    void TearDown() override { ::unsetenv("LC_ALL"); }
};

using PictureCaptionTest = CLocale;

TEST_F(PictureCaptionTest, TextOfTheFieldsAskedFor)
{
    // The details go through an encoded file and back, so the expected texts cover the reading of
    // EXIF too. The pixels are not looked at, so 8x8 will do.
    const PhotoDetails details = readPhotoDetails(photoWithDetails(holiday(), 8, 8));
    const CaptionSubject file{"trips/Lausanne/IMG_0042.jpg", ""};
    using F = CaptionField;
    struct Case {
        std::vector<CaptionField> fields;
        PhotoDetails details;
        CaptionSubject subject;
        std::string text;
    };
    // A field without a value drops out together with its separator: Name and Date without details
    // give just "IMG_0042". Place prefers the position and falls back to the file's folder,
    // "Lausanne".
    const Case cases[] = {
        {{F::Date}, details, file, "2021-07-14"},
        {{F::Date, F::Description}, details, file, "2021-07-14 · Fireworks"},
        {{F::Place}, details, file, "46.5197° N, 6.6323° W"},
        {{F::Place}, {}, file, "Lausanne"},
        {{F::Name, F::Date}, {}, file, "IMG_0042"},
        {{F::Name, F::Title}, details, {"", "Our summer"}, "Our summer"},
        {{F::Date, F::Description}, {}, {"", ""}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(captionText(c.fields, c.details, c.subject), c.text) << captionFieldsText(c.fields);
}

TEST_F(PictureCaptionTest, LongDatesInTheUsersLocale)
{
    EXPECT_EQ(formatPhotoDate({2021, 7, 14}), "2021-07-14");
    // Where the system has the locale: the month by name and the year in full.
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    const std::string american = formatPhotoDate({2021, 7, 14});
    // Getting the numeric form again means the system lacks this locale, and the wording is then
    // not checked.
    if (american != "2021-07-14") {
        EXPECT_EQ(american, "July 14, 2021");
    }
}

TEST_F(PictureCaptionTest, ALoadedPhotoCarriesItsCaptionInTheAskedCorner)
{
    const std::vector<std::uint8_t> jpeg = photoWithDetails(holiday());
    PictureLoad plain(true, 640, 360);
    const Bitmap24 without = plain.decode(jpeg);
    for (CaptionPosition position : {CaptionPosition::BottomLeft, CaptionPosition::TopRight}) {
        PictureLoad load(true, 640, 360);
        load.setCaptions(
            std::make_shared<PictureCaptions>(std::vector{CaptionField::Date, CaptionField::Description}, position));
        const Bitmap24 with = load.decode(jpeg, {"photo.jpg", ""});
        const Rect changed = changedArea(without, with);
        ASSERT_FALSE(changed.isEmpty()) << "no caption drawn";
        // The size limits are multiples of the text height, so they follow the height chosen for a
        // 360-pixel screen.
        const int height = PictureCaptions::textHeightFor(360);
        EXPECT_LE(changed.height(), 3 * height) << "one line";
        EXPECT_GT(changed.width(), 5 * height) << "a date and a word";
        // Bottom left means starting before column 80 and below row 270; top right means ending
        // past column 560 and above row 90.
        if (position == CaptionPosition::BottomLeft) {
            EXPECT_LT(changed.left, 640 / 8);
            EXPECT_GT(changed.top, 360 * 3 / 4);
        } else {
            EXPECT_GT(changed.right, 640 * 7 / 8);
            EXPECT_LT(changed.bottom, 360 / 4);
        }
        EXPECT_TRUE(holds(with, changed, [](Rgb p) { return p.r > 230 && p.g > 230; })) << "white text";
        EXPECT_TRUE(holds(with, changed, [](Rgb p) { return p.r < 90 && p.g < 90; })) << "a dark shadow";
    }
}

TEST_F(PictureCaptionTest, AHostileExifBlockGivesASafeCaption)
{
    PhotoDetails hostile;
    // The byte 0xFE never occurs in UTF-8. Control characters, line breaks and a terminal escape
    // sequence follow, then 1000 wide letters, far more than 640 pixels can hold.
    hostile.description = std::string(3000, '\xfe') + "\x01\x02\n\r\x1b[2J" + std::string(1000, 'W');
    const std::vector<std::uint8_t> jpeg = photoWithDetails(hostile);
    PictureLoad load(true, 640, 360);
    load.setCaptions(std::make_shared<PictureCaptions>(std::vector{CaptionField::Description},
                                                       CaptionPosition::BottomRight));
    const Bitmap24 with = load.decode(jpeg, {"x.jpg", ""});
    const Rect changed = changedArea(PictureLoad(true, 640, 360).decode(jpeg), with);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_LE(changed.height(), 3 * PictureCaptions::textHeightFor(360)) << "one line, cut to fit";
    EXPECT_GE(changed.left, 0);
}

TEST_F(PictureCaptionTest, TheCaptionMovesOnAFixedCycleAgainstBurnIn)
{
    const std::vector<std::uint8_t> jpeg = photoWithDetails(holiday());
    const Bitmap24 without = PictureLoad(true, 640, 360).decode(jpeg);
    // One load with one set of captions serves the whole loop, because the expected shift depends
    // on how many pictures came before.
    PictureLoad load(true, 640, 360);
    load.setCaptions(std::make_shared<PictureCaptions>(std::vector{CaptionField::Date}, CaptionPosition::BottomLeft));
    const int height = PictureCaptions::textHeightFor(360);
    Rect first;
    bool moved = false;
    // One picture more than the cycle, so the return to the first place is drawn as well.
    for (int n = 0; n < PictureCaptions::kShiftCycle + 1; ++n) {
        const Rect box = changedArea(without, load.decode(jpeg, {}));
        if (n == 0)
            first = box;
        // The shift's y counts upward while rows count down, hence the minus sign. For picture 0
        // the box is compared with itself moved, so its shift has to be zero.
        const Point shift = PictureCaptions::shiftFor(n, height);
        EXPECT_EQ(box, first.translated(shift.x, -shift.y)) << "picture " << n;
        moved = moved || !(shift == Point{});
    }
    // Without this, a shift that is zero for every picture would pass the loop.
    EXPECT_TRUE(moved);
    EXPECT_EQ(PictureCaptions::shiftFor(PictureCaptions::kShiftCycle, height), PictureCaptions::shiftFor(0, height));
}

TEST_F(PictureCaptionTest, NoCaptionsNoChange)
{
    const std::vector<std::uint8_t> jpeg = photoWithDetails(holiday());
    PictureLoad load(true, 640, 360);
    // Only the title is asked for and the subject has none. The photo's own date and description
    // must not step in for it.
    load.setCaptions(std::make_shared<PictureCaptions>(std::vector{CaptionField::Title}, CaptionPosition::BottomLeft));
    EXPECT_TRUE(changedArea(PictureLoad(true, 640, 360).decode(jpeg), load.decode(jpeg, {"a.jpg", ""})).isEmpty())
        << "a caption with no field left is not drawn";
}

} // namespace
} // namespace vistrel
