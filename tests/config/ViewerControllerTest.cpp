/*
 * Drives a ViewerController against a real bundle file on disk and checks what it tells its view,
 * reports as messages and writes to the extract folder. The fixture builds the bundle bytes, saves
 * them, then constructs and opens the controller. Calls to the view become strings in one ordered
 * list, so a test can compare a whole session, including the order of its steps. That list and the
 * messages live in the fixture and keep growing until a test clears them.
 */
#include "config/ViewerController.h"

#include "tests/archive/ArchiveFixture.h"
#include "tests/common/TestFiles.h"
#include "tests/config/RecordingEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace vistrel {
namespace {

namespace fs = std::filesystem;

// Record i is 20 + i pixels wide, so a width tells which record is shown.
constexpr int kBaseWidth = 20;

// A view without a window: what the viewer would draw, as text.
class RecordingView : public ViewerView {
public:
    void showTitle(const std::string& title) override { calls.push_back("title " + title); }
    void setAboutText(const std::string& text) override { calls.push_back("about text " + text); }
    void lockExtraction() override { calls.push_back("locked"); }
    void showPictureArea() override { calls.push_back("area"); }
    void showPicture(const Picture& picture) override
    {
        // Width 23 is logged as "picture 3". An empty picture becomes -1, which no record's width
        // can give.
        calls.push_back("picture " + std::to_string(picture.isEmpty() ? -1 : picture.width() - kBaseWidth));
    }
    void showAbout() override { calls.push_back("about"); }

    std::vector<std::string> calls;
};

class ViewerControllerTest : public testing::Test {
protected:
    // The returned reference dies with the next open() or openOn(), which replaces the controller.
    ViewerController& open(int records, std::uint8_t extractLocked = 0)
    {
        test::ArchiveFixture fixture;
        fixture.titleGb = "T";
        fixture.aboutGb = "A";
        fixture.extractLocked = extractLocked;
        for (int i = 0; i < records; ++i)
            fixture.pictures.push_back(test::MakeJpeg(kBaseWidth + i, 10));
        return openOn(fixture.build());
    }

    ViewerController& openOn(const std::vector<std::uint8_t>& bundle)
    {
        // The path and the file must both be in place before the controller opens.
        env.environment.archiveFile = env.dir.file("bundle");
        test::WriteBytes(env.environment.archiveFile, bundle);
        controller = std::make_unique<ViewerController>(env.environment, view);
        controller->open();
        return *controller;
    }

    test::RecordingEnvironment env;
    RecordingView view;
    // Declared last so that it is destroyed first, while the view and environment it was built
    // with still exist.
    std::unique_ptr<ViewerController> controller;
};

TEST_F(ViewerControllerTest, PagesWithWrapAroundAndBringsThePictureBackFromTheAboutText)
{
    ViewerController& c = open(4);
    c.showPrevious();
    c.showAbout();
    c.showNext();
    c.showNext();
    // Opening four records shows record 1, not 0. Going back from 1 wraps to 3, and going on from
    // 3 wraps to 1, so paging skips record 0.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"title T", "about text A", "picture 1", "area",
                                                    "picture 3", "about", "area", "picture 1",
                                                    "area", "picture 2"}));
    EXPECT_EQ(c.shownPicture().width(), kBaseWidth + 2);
    EXPECT_TRUE(env.messages.empty());
}

TEST_F(ViewerControllerTest, LockedArchiveWritesNothingOutWhateverIsRequested)
{
    for (const std::uint8_t lock : {0, 1}) {
        view.calls.clear();
        env.messages.clear();
        // Both passes share one folder: pic2.jpg from the unlocked pass would otherwise fail the
        // locked one.
        fs::remove_all(env.environment.extractFolder);
        ViewerController& c = open(3, lock);
        c.extractPictures();
        // Index 2 follows the title and about text. It holds "locked" or, when unlocked, the first
        // picture.
        EXPECT_EQ(view.calls.at(2) == "locked", lock != 0) << int(lock);
        EXPECT_EQ(fs::exists(env.environment.extractFolder + "pic2.jpg"), lock == 0) << int(lock);
        EXPECT_EQ(env.messages.size(), lock == 0 ? 1u : 0u) << int(lock);
    }
}

TEST_F(ViewerControllerTest, WithoutAnArchiveEveryRequestIsReportedAndNothingShown)
{
    ViewerController& c = openOn(std::vector<std::uint8_t>(5000, 0x90));
    c.showNext();
    c.showPrevious();
    c.setWallpaper({});
    c.extractPictures();
    // One message for the failed opening, then one per request, in call order.
    EXPECT_EQ(env.messages, (std::vector<std::string>{"无法读取本程序所带的图片。", "无法显示这张图片。",
                                                      "无法显示这张图片。", "无法设为桌面背景。",
                                                      "图片没有全部释放到" + env.environment.extractFolder + "目录下。"}));
    EXPECT_NE(env.details[0].find("no picture archive"), std::string::npos) << env.details[0];
    EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "area"), 2);
    EXPECT_TRUE(c.shownPicture().isEmpty());
    EXPECT_FALSE(fs::exists(env.environment.extractFolder));
}

} // namespace
} // namespace vistrel
