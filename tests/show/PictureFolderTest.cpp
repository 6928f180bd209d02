#include "show/PictureFolder.h"

#include "platform/files/Folder.h"
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace vistrel {
namespace {

namespace fs = std::filesystem;

class PictureFolderTest : public testing::Test {
protected:
    void SetUp() override { start_ = fs::current_path(); }
    void TearDown() override { fs::current_path(start_); }
    void touch(const std::string& name) { test::WriteText(dir_.file(name), "x"); }

    test::TempDir dir_;
    fs::path start_;
};

TEST_F(PictureFolderTest, KeepsJpgAndBmpAndTheTwoAlternate)
{
    for (const char* name : {"a.jpg", "b.JPEG", "c.Bmp", "d.txt"})
        touch(name);
    Random random(7);
    PictureFolder folder(random);
    folder.scan(dir_.path().string());
    EXPECT_EQ(folder.files(), (std::vector<std::string>{"a.jpg", "c.Bmp"}));
    EXPECT_EQ(fs::current_path(), fs::canonical(dir_.path())) << "the folder becomes the current directory";

    std::string last = *folder.pickNext();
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
    EXPECT_EQ(counts.size(), 5u);
}

TEST_F(PictureFolderTest, OnePictureComesEveryTime)
{
    touch("only.bmp");
    Random random;
    PictureFolder folder(random);
    folder.scan(dir_.path().string());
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
        EXPECT_EQ(folder.pickNext(), std::nullopt) << c.what;
    }
}

TEST_F(PictureFolderTest, RelativeFolderCountsFromTheCurrentDirectory)
{
    fs::create_directories(dir_.path() / "pics");
    test::WriteText(dir_.file("pics/x.jpg"), "x");
    fs::current_path(dir_.path());
    Random random;
    PictureFolder folder(random);
    folder.scan("pics");
    EXPECT_EQ(folder.files(), (std::vector<std::string>{"x.jpg"}));
}

} // namespace
} // namespace vistrel
