/*
 * Draws pictures from an archive and from a folder through next(), and checks which picture comes,
 * which failures come with it and what the source remembers afterwards. Both sources follow the
 * same rule: a broken picture is reported once, passed over within the same call and not tried
 * again, and a result without a picture means that none is left. Archive tests tell records apart
 * by picture width, while folder tests change files on disk between the scan and the load. The
 * last test covers how a list of failures is turned into one report.
 */
#include "show/ArchivePictures.h"
#include "show/FolderPictures.h"
#include "show/NextPicture.h"
#include "show/PictureLoad.h"

#include "tests/archive/ArchiveFixture.h"
#include "tests/common/TestFiles.h"
#include "tests/platform/raster/ClaimingPictures.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace vistrel {
namespace {

namespace fs = std::filesystem;

// A JPEG starts with the bytes FF D8, so this block of one repeated byte fails as an archive
// record and as a .jpg file alike.
const std::vector<std::uint8_t> kDamaged(300, 0x41);

// Record i of a good picture is 8 + i pixels wide; `damaged` records hold no JPEG.
class NextPictureTest : public testing::Test {
protected:
    void SetUp() override { start_ = fs::current_path(); }
    // Runs before dir_ is destroyed, so the process is back in its starting folder by then and the
    // next test starts from there too.
    void TearDown() override { fs::current_path(start_); }

    // Writes a bundle, opens it and returns a source over it. Indexes in `damaged` count from 0,
    // but next() starts at record 1, so record 0 is never shown. A further call replaces reader_
    // and pictures_, after which a reference from an earlier call must not be used.
    PictureSource& openArchive(int records, const std::vector<int>& damaged)
    {
        test::ArchiveFixture fixture;
        for (int i = 0; i < records; ++i)
            fixture.pictures.push_back(test::MakeJpeg(8 + i, 8));
        for (int i : damaged)
            fixture.pictures[std::size_t(i)] = kDamaged;
        test::WriteBytes(dir_.file("bundle"), fixture.build());
        reader_ = std::make_shared<TArchiveReader>(dir_.file("bundle"));
        reader_->Open();
        pictures_ = std::make_unique<ArchivePictures>(reader_);
        return *pictures_;
    }

    // The record each of `count` calls gave (0 for none) and how many failures each reported.
    std::vector<std::pair<int, int>> take(PictureSource& archive, int count)
    {
        std::vector<std::pair<int, int>> taken;
        for (int i = 0; i < count; ++i) {
            const NextPicture next = archive.next({}, buffer_);
            // Undoes the width rule of the fixture: a picture 12 wide is record 4. Record 0 would
            // look the same as no picture, which does no harm because it is not shown.
            taken.emplace_back(next.picture ? next.picture->width() - 8 : 0, int(next.failures.size()));
        }
        return taken;
    }

    test::TempDir dir_;
    fs::path start_;
    ReadBuffer buffer_;
    std::shared_ptr<TArchiveReader> reader_;
    std::unique_ptr<ArchivePictures> pictures_;
};

TEST_F(NextPictureTest, ArchivePassesOverFailingRecordsForTheRestOfTheRun)
{
    using Taken = std::vector<std::pair<int, int>>;
    PictureSource& archive = openArchive(6, {2, 3});
    // The second call tries 2 and 3, fails on both and goes on to 4, so it carries two failures.
    // On the second pass 1 is followed by 4 with no failure, as the bad records are remembered.
    EXPECT_EQ(take(archive, 6), (Taken{{1, 0}, {4, 2}, {5, 0}, {1, 0}, {4, 0}, {5, 0}}));
    EXPECT_EQ(take(openArchive(3, {2}), 4), (Taken{{1, 0}, {1, 1}, {1, 0}, {1, 0}}))
        << "the failing last record is reported once, between two showings of the first";
    const NextPicture next = openArchive(4, {1}).next({}, buffer_);
    ASSERT_EQ(next.failures.size(), 1u);
    EXPECT_NE(next.failures[0].english().find("picture 1 is not a valid JPEG"), std::string::npos)
        << next.failures[0].english();
}

TEST_F(NextPictureTest, AShuffledArchiveShowsEveryRecordOncePerRoundInANewOrder)
{
    // Only the opened reader is needed here; the source returned is in the archive's own order. Of
    // records 1 to 6 five are good, so five calls make one round.
    openArchive(7, {3});
    ArchivePictures shuffled(reader_, 20211218);
    std::vector<int> rounds[2];
    for (std::vector<int>& round : rounds) {
        for (const auto& [record, failures] : take(shuffled, 5))
            round.push_back(record);
        // A sorted copy shows that each record came once, while `round` keeps the order for the
        // comparisons below.
        std::vector<int> sorted = round;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{1, 2, 4, 5, 6})) << "each once, the failing one left out";
    }
    EXPECT_NE(rounds[0], (std::vector<int>{1, 2, 4, 5, 6})) << "not the archive's order";
    EXPECT_NE(rounds[0], rounds[1]) << "a new order each round";
}

TEST_F(NextPictureTest, ArchiveWhosePicturesAllFailGivesNothingAfterOnePass)
{
    // Two records is the smallest case, with a single one to show, where a wrap that is off by one
    // would show up first.
    for (int records : {2, 5}) {
        std::vector<int> all;
        for (int i = 1; i < records; ++i)
            all.push_back(i);
        PictureSource& archive = openArchive(records, all);
        // The call must end by itself after trying each record once, instead of circling for a
        // good picture that does not exist.
        const NextPicture next = archive.next({}, buffer_);
        EXPECT_FALSE(next.picture) << records;
        EXPECT_EQ(int(next.failures.size()), records - 1) << records;
        EXPECT_EQ(reader_->Cursor(), 1) << records << ": one whole pass, back at the start";
        const NextPicture again = archive.next({}, buffer_);
        EXPECT_FALSE(again.picture) << records;
        EXPECT_TRUE(again.failures.empty()) << records << ": nothing is left to fail again";
    }
}

TEST_F(NextPictureTest, ShowsSharingASourceTakeItsPicturesInTurnWhileDecodingAtOnce)
{
    // All four showable records are good, so each call moves the shared cursor by exactly one
    // step.
    PictureSource& archive = openArchive(5, {});
    // Each thread decodes at its own size: whole, or fitted to a component 64 high.
    auto taking = [&archive](PictureLoad load) {
        return std::async(std::launch::async, [&archive, load] {
            // The source is shared between the threads, but each has its own read buffer.
            ReadBuffer buffer;
            std::vector<int> heights;
            for (int i = 0; i < 40; ++i)
                heights.push_back(archive.next(load, buffer).picture->height());
            return heights;
        });
    };
    auto whole = taking({});
    // The records are 9 to 12 pixels wide and 8 high. Fitted into 640 x 64, the height sets the
    // limit: a factor of 8 gives 64. A height from the other thread's size would show as a second
    // value in the sets below.
    auto fitted = taking({true, 640, 64});
    // Both results are fetched before the cursor is read, so no thread is still moving it.
    const std::vector<int> wholeHeights = whole.get(), fittedHeights = fitted.get();
    EXPECT_EQ(std::set<int>(wholeHeights.begin(), wholeHeights.end()), std::set<int>{8});
    EXPECT_EQ(std::set<int>(fittedHeights.begin(), fittedHeights.end()), std::set<int>{64});
    EXPECT_EQ(reader_->Cursor(), 1) << "80 pictures taken in turn: 20 passes over the 4 records";
}

TEST_F(NextPictureTest, FolderDropsAFileThatFailsAndGivesNothingOnceAllHave)
{
    test::WriteBytes(dir_.file("good.jpg"), test::MakeJpeg(20, 10));
    test::WriteBytes(dir_.file("bad.jpg"), kDamaged);
    test::WriteText(dir_.file("bad.bmp"), "no bitmap");
    FolderPictures pictures(3, {});
    PictureFolder& folder = pictures.folder();
    folder.scan(dir_.path().string());
    int failures = 0;
    // Thirty calls over three files leave room to meet both broken ones. Each call must still
    // bring good.jpg, even when it hits a broken file first.
    for (int i = 0; i < 30; ++i) {
        const NextPicture next = pictures.next({}, buffer_);
        ASSERT_TRUE(next.picture);
        EXPECT_EQ(next.picture->width(), 20);
        failures += int(next.failures.size());
    }
    EXPECT_EQ(failures, 2) << "each broken file is reported once";
    // A failing file is taken off the folder's list, which is how it is kept from being tried
    // again.
    EXPECT_EQ(folder.files(), std::vector<std::string>{"good.jpg"});

    // The file was shown before and is still listed, so this checks that each load reads the disk
    // anew and that a once good file can drop out as well.
    test::WriteText(dir_.file("good.jpg"), "broken now");
    const NextPicture none = pictures.next({}, buffer_);
    EXPECT_FALSE(none.picture);
    ASSERT_EQ(none.failures.size(), 1u);
    EXPECT_NE(none.failures[0].english().find("good.jpg"), std::string::npos) << none.failures[0].english();
    EXPECT_TRUE(pictures.next({}, buffer_).failures.empty()) << "nothing is left to fail again";
}

// A 2.6 MB PNG claiming 30000 x 30000 pixels is refused from its header, fitted to the
// screen or at full size, and the report names the file and its kind.
TEST_F(NextPictureTest, FolderDecompressionBombIsReportedByItsHeader)
{
    test::WriteBytes(dir_.file("good.jpg"), test::MakeJpeg(20, 10));
    test::WriteBytes(dir_.file("bomb.png"), test::PictureClaiming(PictureFormat::Png, 30000, 30000, 2'600'000));
    for (const PictureLoad& load : {PictureLoad(true, 1920, 1080), PictureLoad()}) {
        // Each load size needs a new source, because the first one drops bomb.png from its list
        // after reporting it.
        FolderPictures pictures(5, {});
        pictures.folder().scan(dir_.path().string());
        std::vector<std::string> failures;
        for (int i = 0; i < 4; ++i)
            for (const Message& failure : pictures.next(load, buffer_).failures)
                failures.push_back(failure.english());
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_NE(failures[0].find("bomb.png"), std::string::npos) << failures[0];
        EXPECT_NE(failures[0].find("the PNG picture claims 30000 x 30000 pixels"), std::string::npos) << failures[0];
    }
}

TEST_F(NextPictureTest, FolderPictureReplacedByAFifoIsReportedWithoutWaiting)
{
    test::WriteBytes(dir_.file("a.jpg"), test::MakeJpeg(20, 10));
    test::WriteBytes(dir_.file("b.jpg"), test::MakeJpeg(30, 10));
    FolderPictures pictures(1, {});
    PictureFolder& folder = pictures.folder();
    folder.scan(dir_.path().string());
    ASSERT_EQ(folder.files().size(), 2u) << "listed before b.jpg is replaced";
    fs::remove(dir_.file("b.jpg"));
    ASSERT_EQ(::mkfifo(dir_.file("b.jpg").c_str(), 0600), 0);
    std::vector<std::string> failures;
    // Opening a FIFO for reading blocks until a writer appears. The loads run on their own thread
    // so that the test can notice such a wait after five seconds and fail instead of hanging.
    auto loads = std::async(std::launch::async, [&] {
        for (int i = 0; i < 6; ++i)
            for (const Message& failure : pictures.next({}, buffer_).failures)
                failures.push_back(failure.english());
    });
    if (loads.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // A reader blocked in open() is let go by a writer, so the test ends.
        ::close(::open(dir_.file("b.jpg").c_str(), O_WRONLY | O_NONBLOCK));
        ADD_FAILURE() << "loading waited for a writer of the FIFO";
    }
    // Waits for the thread to end, so `failures` is no longer being written when it is checked.
    loads.get();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("b.jpg"), std::string::npos) << failures[0];
    EXPECT_NE(failures[0].find("not a regular file"), std::string::npos) << failures[0];
}

TEST(FailureReportTest, NamesTheFirstTenInFullAndCountsTheRest)
{
    std::vector<std::string> failures;
    for (int i = 0; i < 12; ++i)
        failures.push_back("picture " + std::to_string(i) + " is broken");
    const std::string report = FailureReport(failures, {});
    // Each line has 19 characters, so two of them and the line break make 39. The report therefore
    // starts with the first failure, with no heading before it.
    EXPECT_EQ(report.substr(0, 39), "picture 0 is broken\npicture 1 is broken");
    EXPECT_NE(report.find("picture 9 is broken"), std::string::npos);
    // Counting starts at 0, so the ten named are 0 to 9, and 10 and 11 are the "2 more".
    EXPECT_EQ(report.find("picture 10"), std::string::npos);
    EXPECT_NE(report.find("and 2 more"), std::string::npos);
}

} // namespace
} // namespace vistrel
