/*
 * Checks the orders in which PictureFolder hands out pictures: by name, by date, and with the
 * photos of this day in earlier years first. photo() writes small JPEGs, with an EXIF date or
 * without; picks() scans them with a new folder, waits until their dates are known and returns the
 * first names picked. Two tests also go through the index file that PictureDates keeps, once
 * reusing it and once starting from a damaged one.
 */
#include "show/PictureDates.h"
#include "show/PictureFolder.h"

#include "platform/files/DateIndex.h"
#include "platform/raster/PhotoDetails.h"
#include "tests/common/TestFiles.h"
#include "tests/platform/raster/ExifTestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utime.h>

namespace vistrel {
namespace {

namespace fs = std::filesystem;

// Scanning a folder changes the working directory of the process, so each test notes where it
// started and goes back there afterwards.
class PictureOrderTest : public testing::Test {
protected:
    void SetUp() override { start_ = fs::current_path(); }
    void TearDown() override { fs::current_path(start_); }

    // A photo taken on `date`, or with none (its file time then counts).
    void photo(const std::string& name, std::optional<PhotoDate> date)
    {
        PhotoDetails details;
        details.taken = date;
        const std::vector<std::uint8_t> jpeg = test::MakeJpeg(8, 8);
        test::WriteBytes(dir_.file(name), date ? test::withSegment(jpeg, exifSegmentFor(details)) : jpeg);
    }

    // The first `count` picks of the folder in `order`, every date known first.
    std::vector<std::string> picks(PictureOrder order, int count, std::shared_ptr<PictureDates> dates = nullptr)
    {
        PictureFolder::Options options;
        options.order = order;
        options.dates = dates;
        // A fixed day, so that the results do not depend on when the tests run.
        options.today = 20261218000000; // 18 December 2026
        PictureFolder folder(random_, options);
        folder.scan(dir_.path().string());
        // The order of these two waits matters: the scan must have found the files before their
        // dates can all be known, and a pick made earlier could miss a date.
        folder.files(); // the scan ends
        if (dates)
            dates->waitUntilDated();
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
            names.push_back(folder.pickNext().value_or("-"));
        return names;
    }

    test::TempDir dir_;
    test::TempDir cache_;
    fs::path start_;
    Random random_{7};
};

TEST_F(PictureOrderTest, ByNameNumbersByTheirValue)
{
    for (const char* name : {"img10.jpg", "img2.jpg", "img1.jpg", "b.jpg", "img02b.jpg"})
        photo(name, std::nullopt);
    // Digits compare as numbers: 2 comes before 10, and 02 equals 2, so what follows decides
    // between img2.jpg and img02b.jpg. The sixth pick starts the round again.
    EXPECT_EQ(picks(PictureOrder::Name, 6),
              (std::vector<std::string>{"b.jpg", "img1.jpg", "img2.jpg", "img02b.jpg", "img10.jpg", "b.jpg"}));
    EXPECT_TRUE(naturalLess("a9", "a10"));
    EXPECT_FALSE(naturalLess("a10", "a9"));
    EXPECT_TRUE(naturalLess("a", "a0"));
}

TEST_F(PictureOrderTest, OnThisDayPutsTheMatchingDatesFirstNewestYearFirst)
{
    photo("older.jpg", PhotoDate{2020, 12, 18, 9, 0, 0});
    photo("newer.jpg", PhotoDate{2023, 12, 18, 9, 0, 0});
    photo("other-day.jpg", PhotoDate{2023, 12, 17, 9, 0, 0});
    photo("this-year.jpg", PhotoDate{2026, 12, 18, 8, 0, 0}); // not an earlier year
    photo("undated.jpg", std::nullopt);
    const std::string index = cache_.file("dates.index");
    for (int run = 0; run < 2; ++run) { // the second run from the index
        SCOPED_TRACE(run);
        // A new PictureDates for each run, so the second can take over nothing from the first but
        // the file.
        const std::vector<std::string> order = picks(PictureOrder::OnThisDay, 5, std::make_shared<PictureDates>(index));
        EXPECT_EQ(order[0], "newer.jpg");
        EXPECT_EQ(order[1], "older.jpg");
        std::vector<std::string> rest(order.begin() + 2, order.end());
        // Only the matching dates have a fixed place; the other three are sorted here because
        // their order is not part of the rule.
        std::sort(rest.begin(), rest.end());
        EXPECT_EQ(rest, (std::vector<std::string>{"other-day.jpg", "this-year.jpg", "undated.jpg"}));
    }
    // All five files are in the index, the one without a date of its own included.
    EXPECT_EQ(DateIndex::load(index).size(), 5u);
}

TEST_F(PictureOrderTest, ByDateOldestFirstTheFileTimeWhereAPhotoHasNone)
{
    photo("b.jpg", PhotoDate{2015, 1, 2, 3, 4, 5});
    photo("a.jpg", PhotoDate{2019, 6, 1, 0, 0, 0});
    photo("old-scan.jpg", std::nullopt);
    // Both times are set, for access and for modification. A time zone that moves this to the last
    // day of 1999 still leaves it before the 2015 photo.
    const utimbuf times{946684800, 946684800}; // 2000-01-01
    ASSERT_EQ(::utime(dir_.file("old-scan.jpg").c_str(), &times), 0);
    EXPECT_EQ(picks(PictureOrder::Date, 4, std::make_shared<PictureDates>("")),
              (std::vector<std::string>{"old-scan.jpg", "b.jpg", "a.jpg", "old-scan.jpg"}));
}

TEST_F(PictureOrderTest, ADamagedIndexIsRebuilt)
{
    photo("a.jpg", PhotoDate{2020, 12, 18, 0, 0, 0});
    const std::string index = cache_.file("dates.index");
    test::WriteText(index, "vistrel date index 1\n12 x 5 /a.jpg\n\x01\x02 garbage");
    EXPECT_EQ(picks(PictureOrder::OnThisDay, 1, std::make_shared<PictureDates>(index))[0], "a.jpg");
    const DateIndex rebuilt = DateIndex::load(index);
    // One entry for the one photo: nothing from the damaged text is counted beside it.
    EXPECT_EQ(rebuilt.size(), 1u);
}

} // namespace
} // namespace vistrel
