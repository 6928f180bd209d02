/*
 * Walks folder trees built for each test and compares the picture names that come out, including
 * their order. A FolderScan puts names into a FoundFiles shared with the reader, who calls take
 * until it reports the end. Links, loops, unreadable starting points and an early stop must all
 * still lead to that end, or the reader would wait forever.
 */
#include "platform/files/FolderScan.h"

#include "platform/files/FoundFiles.h"
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sys/stat.h>

namespace vistrel {
namespace {

namespace fs = std::filesystem;

class FolderScanTest : public testing::Test {
protected:
    void touch(const std::string& name)
    {
        // The name may contain subfolders, which have to exist before the file can be written.
        fs::create_directories((dir_.path() / name).parent_path());
        test::WriteText(dir_.file(name), "x");
    }
    // Every name the scan gives, in the order given, once it has ended.
    std::vector<std::string> scanned(const std::string& folder, bool recursive)
    {
        auto found = std::make_shared<FoundFiles>();
        FolderScan scan(folder, recursive, found);
        std::vector<std::string> names;
        // Each take adds the next part to names and returns true once the walk has ended, so the
        // loop body has nothing to do.
        while (!found->take(names, true)) {
        }
        return names;
    }

    test::TempDir dir_;
};

TEST_F(FolderScanTest, SubfoldersOnlyWhenRecursiveAndNothingHidden)
{
    for (const char* name : {"b.jpg", "a.PNG", "notes.txt", ".hidden.jpg", "trip/c.jpeg", "trip/day 2/d.heic",
                             "trip/.thumbs/t.jpg", ".cache/e.jpg", "z/f.webp"})
        touch(name);
    fs::create_directories(dir_.path() / "empty");
    // A folder and a pipe with picture names must not be listed, as neither is a regular file.
    fs::create_directories(dir_.path() / "folder.jpg");
    ::mkfifo(dir_.file("pipe.jpg").c_str(), 0600);
    // A link to a picture counts as a picture under the link's own name; one whose target is
    // missing is left out.
    fs::create_symlink(dir_.path() / "b.jpg", dir_.path() / "z/link.jpg");
    fs::create_symlink(dir_.path() / "missing.jpg", dir_.path() / "z/dangling.jpg");

    EXPECT_EQ(scanned(dir_.path().string(), false), (std::vector<std::string>{"a.PNG", "b.jpg"}));
    // Each folder's own pictures first, its subfolders after them, all in name order.
    EXPECT_EQ(scanned(dir_.path().string(), true),
              (std::vector<std::string>{"a.PNG", "b.jpg", "trip/c.jpeg", "trip/day 2/d.heic", "z/f.webp",
                                        "z/link.jpg"}));
}

TEST_F(FolderScanTest, ALinkLoopEndsAndEachPictureComesOnce)
{
    touch("top.jpg");
    touch("a/b/deep.jpg");
    // The target .. is resolved from a/b, so up leads back to a, while root leads back to the top.
    // Following either without remembering the folders already entered would never end.
    fs::create_directory_symlink("..", dir_.path() / "a/b/up");
    fs::create_directory_symlink(dir_.path(), dir_.path() / "a/root");
    fs::create_directory_symlink("b", dir_.path() / "a/again");
    EXPECT_EQ(scanned(dir_.path().string(), true),
              (std::vector<std::string>{"top.jpg", "a/again/deep.jpg"}))
        << "a/again is b under another name, entered first in name order";
}

TEST_F(FolderScanTest, AFolderThatCannotBeOpenedGivesNothingAndEnds)
{
    touch("plain.jpg");
    for (const std::string& folder : {dir_.file("missing"), dir_.file("plain.jpg"), std::string()})
        EXPECT_TRUE(scanned(folder, true).empty()) << folder;
}

TEST_F(FolderScanTest, AFolderOfThousandsOfPicturesComesWholeInParts)
{
    std::set<std::string> made;
    for (int i = 0; i < 2500; ++i)
        touch(*made.insert("p" + std::to_string(i) + ".jpg").first);
    const std::vector<std::string> names = scanned(dir_.path().string(), false);
    // The sizes are compared first because the set built below would hide a name that came twice.
    EXPECT_EQ(names.size(), made.size()) << "none lost, none twice";
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), made);
}

TEST_F(FolderScanTest, StoppingAScanEarlyEndsIt)
{
    for (int i = 0; i < 200; ++i)
        touch("f" + std::to_string(i) + "/x.jpg");
    // The scan is destroyed as soon as it is made, with most likely much of the walk still to do.
    // FoundFiles is shared, so it can be read after the scan is gone.
    auto found = std::make_shared<FoundFiles>();
    { FolderScan scan(dir_.path().string(), true, found); }
    std::vector<std::string> names;
    EXPECT_TRUE(found->take(names, true)) << "a stopped walk still says it has ended";
}

} // namespace
} // namespace vistrel
