/*
 * Checks which names count as pictures, and how entering a folder moves the current one. The name
 * test needs no files, so it does without the fixture. The other test works in a real tree, and
 * the fixture brings the process back to where it started.
 */
#include "platform/files/Folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vistrel {
namespace {

namespace fs = std::filesystem;

class FolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process ID keeps test processes running at the same time out of each other's
        // folders; leftovers under the same name are cleared first.
        root_ = fs::temp_directory_path() / ("vistrel-folder-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        startDir_ = fs::current_path();
    }
    void TearDown() override
    {
        // The process must leave the tree before the tree is removed, or the next test would start
        // in a folder that no longer exists.
        fs::current_path(startDir_);
        fs::remove_all(root_);
    }

    fs::path root_;
    fs::path startDir_;
};

TEST(FolderNames, PictureExtensionsAreTheShownFormatsInAnyAsciiCase)
{
    // Only the part after the last dot decides, so a.png.JPEG is a picture and a.jpg.txt is not.
    const struct {
        const char* name;
        bool picture;
    } cases[] = {
        {"a.jpg", true},      {"c.Bmp", true},      {"X.JPG", true},    {"two.dots.bmp", true},
        {"b.JPEG", true},     {"e.jpe", true},      {"f.Png", true},    {"g.webp", true},
        {"h.GIF", true},      {"i.tif", true},      {"j.TIFF", true},   {"k.heic", true},
        {"l.HeIf", true},     {".hidden.jpg", true}, {"a.png.JPEG", true},
        {"d.txt", false},     {"jpg", false},       {"a.jpg.txt", false}, {"png", false},
        {"a.jp", false},      {"a.jpgx", false},    {"noext", false},   {"a.\xC3\xA9pg", false},
        {"a.tiff2", false},   {"a.hei", false},     {"a.jpeg.", false},
    };
    // A hidden name is still a picture's name: leaving it out is the listing's business.
    for (const auto& c : cases)
        EXPECT_EQ(Folder::isPictureName(c.name), c.picture) << c.name;
}

TEST_F(FolderTest, EnteringAFolderIsRelativeToTheCurrentOneAndFailureKeepsIt)
{
    fs::create_directories(root_ / "outer" / "inner");
    ASSERT_TRUE(Folder::enter(root_.string()));
    ASSERT_TRUE(Folder::enter("outer"));
    ASSERT_TRUE(Folder::enter("inner"));
    // The expected path is made canonical because the temporary folder may itself be reached
    // through a link.
    EXPECT_EQ(fs::path(Folder::current()), fs::canonical(root_ / "outer" / "inner"));

    // From outer/inner, ../../ leads to root_, which exists but has no such entry.
    for (const char* bad : {"", "missing", "../../nothing-here"}) {
        EXPECT_FALSE(Folder::enter(bad)) << bad;
        EXPECT_EQ(fs::path(Folder::current()), fs::canonical(root_ / "outer" / "inner")) << bad;
    }
}

} // namespace
} // namespace vistrel
