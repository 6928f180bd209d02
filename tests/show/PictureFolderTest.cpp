/*
 * Checks which names PictureFolder offers and in what order it hands them out. One fixture scans
 * real temporary folders; a scan changes the process's current directory, so that is saved and put
 * back. The other feeds names through a shared FoundFiles, where add and finish play the part of a
 * running scan, so a test can pick before the scan has ended. The expectations avoid naming a
 * particular random order: they ask for no immediate repeats, complete rounds and no return of
 * dropped names.
 */
#include "show/PictureFolder.h"

#include "platform/files/Folder.h"
#include "platform/files/FoundFiles.h"
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <set>

namespace vistrel {
namespace {

namespace fs = std::filesystem;

// Scanning moves the whole process into the scanned folder. TearDown runs before the members are
// destroyed, so the process has left the temporary folder by the time dir_ goes away.
class PictureFolderTest : public testing::Test {
protected:
    void SetUp() override { start_ = fs::current_path(); }
    void TearDown() override { fs::current_path(start_); }
    // The content is no picture at all; the tests expect files to be kept by name alone.
    void touch(const std::string& name) { test::WriteText(dir_.file(name), "x"); }

    test::TempDir dir_;
    fs::path start_;
};

TEST_F(PictureFolderTest, KeepsPicturesByExtensionAndTheyAlternate)
{
    for (const char* name : {"a.jpg", "b.JPEG", "c.Bmp", "d.txt"})
        touch(name);
    Random random(7);
    PictureFolder folder(random);
    folder.scan(dir_.path().string());
    EXPECT_EQ(folder.files(), (std::vector<std::string>{"a.jpg", "b.JPEG", "c.Bmp"}));
    EXPECT_EQ(fs::current_path(), fs::canonical(dir_.path())) << "the folder becomes the current directory";

    std::string last = *folder.pickNext();
    // Independent draws from three names would repeat about every third time, so 40 picks without
    // a repeat show that the last name is kept out of the draw.
    for (int i = 0; i < 40; ++i) {
        const std::string next = *folder.pickNext();
        EXPECT_NE(next, last) << "pick " << i;
        last = next;
    }
}

TEST_F(PictureFolderTest, NeverRepeatsAndReachesEveryPictureOfALargerFolder)
{
    for (const char* name : {"1.jpg", "2.jpg", "3.bmp", "4.BMP", "5.JPG"})
        touch(name);
    Random random(99);
    PictureFolder folder(random);
    folder.scan(dir_.path().string());
    std::map<std::string, int> counts;
    std::string last;
    for (int i = 0; i < 500; ++i) {
        const std::string next = *folder.pickNext();
        ASSERT_NE(next, last);
        ++counts[next];
        last = next;
    }
    // Without shuffle there are no rounds to rely on, so the test relies on numbers: 500 picks
    // give each of the five names about 100 turns.
    EXPECT_EQ(counts.size(), 5u);
}

TEST_F(PictureFolderTest, OnePictureComesEveryTime)
{
    touch("only.bmp");
    Random random;
    PictureFolder folder(random);
    folder.scan(dir_.path().string());
    // With a single picture the rule against repeats has to give way, or there would be nothing to
    // return.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(folder.pickNext(), "only.bmp");
}

TEST_F(PictureFolderTest, FolderWithoutPicturesOrThatCannotBeEnteredGivesNothing)
{
    touch("readme.txt");
    const struct {
        const char* what;
        std::string folder;
    } cases[] = {
        {"no pictures", dir_.path().string()},
        {"missing folder", (dir_.path() / "missing").string()},
        {"empty DirPic", ""},
    };
    for (const auto& c : cases) {
        Random random;
        PictureFolder folder(random);
        folder.scan(c.folder);
        EXPECT_TRUE(folder.files().empty()) << c.what;
        // A scan that fails must count as ended too; otherwise the pick would wait for names, as
        // it does during a running scan.
        EXPECT_EQ(folder.pickNext(), std::nullopt) << c.what;
    }
}

TEST_F(PictureFolderTest, RelativeFolderCountsFromTheCurrentDirectory)
{
    fs::create_directories(dir_.path() / "pics");
    test::WriteText(dir_.file("pics/x.jpg"), "x");
    // The relative name below is resolved from here. The expected result is "x.jpg" and not
    // "pics/x.jpg", because names count from the scanned folder.
    fs::current_path(dir_.path());
    Random random;
    PictureFolder folder(random);
    folder.scan("pics");
    EXPECT_EQ(folder.files(), (std::vector<std::string>{"x.jpg"}));
}

TEST_F(PictureFolderTest, SubfoldersOnlyWhenRecursive)
{
    for (const char* name : {"a.jpg", "trip/b.png", ".hidden/c.jpg"}) {
        fs::create_directories((dir_.path() / name).parent_path());
        touch(name);
    }
    Random random(5);
    PictureFolder flat(random);
    flat.scan(dir_.path().string());
    EXPECT_EQ(flat.files(), std::vector<std::string>{"a.jpg"});
    // Names from subfolders keep their path, as in "trip/b.png". The folder starting with a dot is
    // left out even here.
    PictureFolder deep(random, {.recursive = true});
    deep.scan(dir_.path().string());
    EXPECT_EQ(deep.files(), (std::vector<std::string>{"a.jpg", "trip/b.png"}));
    std::set<std::string> shown;
    for (int i = 0; i < 20; ++i)
        shown.insert(*deep.pickNext());
    EXPECT_EQ(shown, (std::set<std::string>{"a.jpg", "trip/b.png"}));
}

// Names fed by the test instead of a scan, so it decides what is found when.
class FedPictureFolder : public testing::Test {
protected:
    // The folder and the test share one FoundFiles, so names added later reach a folder already in
    // use.
    FedPictureFolder() { folder_.drawFrom(found_); }
    void find(std::initializer_list<const char*> names) { found_->add({names.begin(), names.end()}); }
    // Needs at least one name to draw, as the result is dereferenced unchecked. Asking for more
    // than the round still holds blocks until names are added or the scan is finished.
    std::vector<std::string> pick(int count)
    {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
            names.push_back(*folder_.pickNext());
        return names;
    }
    static std::set<std::string> asSet(const std::vector<std::string>& names) { return {names.begin(), names.end()}; }

    std::shared_ptr<FoundFiles> found_ = std::make_shared<FoundFiles>();
    // Must stay above folder_, which is built from it: members are initialised in the order of
    // declaration. Tests reseed by assigning to it.
    Random random_;
    PictureFolder folder_{random_, {.shuffle = true}};
};

TEST_F(FedPictureFolder, ShuffledEveryPictureComesOncePerRoundInANewOrder)
{
    find({"a", "b", "c", "d", "e", "f", "g"});
    // Without the end of the scan, the eighth pick would wait for more names instead of starting a
    // second round.
    found_->finish();
    const std::set<std::string> all{"a", "b", "c", "d", "e", "f", "g"};
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        // The folder itself is not reset between seeds. Six rounds of seven use up 42 picks, so
        // each seed starts at the beginning of a round.
        random_ = Random(seed);
        std::set<std::vector<std::string>> orders;
        std::string last;
        for (int round = 0; round < 6; ++round) {
            const std::vector<std::string> shown = pick(7);
            EXPECT_EQ(asSet(shown), all) << "seed " << seed << ", round " << round;
            EXPECT_NE(shown.front(), last) << "seed " << seed << ": a round ends and the next starts with it";
            last = shown.back();
            orders.insert(shown);
        }
        // Seven names have 5040 orders, so more than three different ones in six rounds is a
        // modest demand.
        EXPECT_GT(orders.size(), 3u) << "seed " << seed << ": the rounds' orders differ";
    }
}

TEST_F(FedPictureFolder, ShuffledTwoPicturesAlternateAcrossRounds)
{
    find({"a", "b"});
    found_->finish();
    random_ = Random(11);
    // Ten rounds of two. To avoid a repeat where rounds meet, each round has to keep the order of
    // the one before.
    const std::vector<std::string> shown = pick(20);
    for (std::size_t i = 1; i < shown.size(); ++i)
        ASSERT_NE(shown[i], shown[i - 1]) << i;
}

TEST_F(FedPictureFolder, PicturesFoundDuringTheScanJoinTheFirstRound)
{
    random_ = Random(4);
    find({"a", "b"});
    // The picks add up to the names found: 1 + 2 + 3 = 6. A set of six names at the end therefore
    // means that none came twice.
    std::vector<std::string> first = pick(1);
    find({"c", "d", "e"});
    for (const std::string& name : pick(2))
        first.push_back(name);
    find({"f"});
    found_->finish();
    for (const std::string& name : pick(3))
        first.push_back(name);
    EXPECT_EQ(asSet(first), (std::set<std::string>{"a", "b", "c", "d", "e", "f"}))
        << "every picture found before the scan ended is shown once before any comes again";
    EXPECT_EQ(asSet(pick(6)), asSet(first)) << "the next round has them all";
}

TEST_F(FedPictureFolder, WaitsForTheScanOnlyWhenItHasNothingNewToShow)
{
    random_ = Random(8);
    find({"a"});
    EXPECT_EQ(pick(1), std::vector<std::string>{"a"});
    // The round is used up and the scan goes on: the next pick waits for it.
    auto next = std::async(std::launch::async, [this] { return *folder_.pickNext(); });
    // A timeout shows the pick is waiting rather than giving "a" again. The check must not end the
    // test: the future of std::async waits in its destructor, and without "b" that pick would
    // never finish.
    EXPECT_EQ(next.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    // Added from this thread while the other one waits inside pickNext, so adding has to wake it.
    find({"b"});
    EXPECT_EQ(next.get(), "b");
}

TEST_F(FedPictureFolder, ADroppedPictureIsNeverDrawnAgain)
{
    for (bool shuffle : {false, true}) {
        // Each mode gets its own folder and names, since the fixture's folder always shuffles.
        auto found = std::make_shared<FoundFiles>();
        PictureFolder folder(random_, {.shuffle = shuffle});
        folder.drawFrom(found);
        found->add({"a", "b", "c", "d"});
        random_ = Random(6);
        const std::string dropped = *folder.pickNext();
        folder.drop(dropped);
        // Drops a name other than the one just picked: "c" after "b", otherwise "b". It has to
        // differ from the first one dropped for the counts below: 4 - 2 + 1 = 3.
        folder.drop(*folder.pickNext() == "b" ? "c" : "b");
        found->add({"e"});
        found->finish();
        std::set<std::string> shown;
        for (int i = 0; i < 60; ++i)
            shown.insert(*folder.pickNext());
        EXPECT_EQ(shown.size(), 3u) << "shuffle " << shuffle;
        EXPECT_FALSE(shown.count(dropped)) << "shuffle " << shuffle;
        EXPECT_EQ(folder.files().size(), 3u) << "shuffle " << shuffle;
    }
}

TEST_F(FedPictureFolder, NothingToShowOnceTheScanEndsWithoutPictures)
{
    found_->finish();
    // Calls pickNext directly, because pick would dereference the empty result.
    EXPECT_EQ(folder_.pickNext(), std::nullopt);
    EXPECT_TRUE(folder_.files().empty());
}

} // namespace
} // namespace vistrel
