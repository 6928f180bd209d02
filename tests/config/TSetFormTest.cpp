/*
 * Drives the picture viewer through its own buttons and checks what it shows, writes and reports.
 * Tests write a bundle file into a temporary folder, open a window on it and click controls found
 * by their designer names. The results are read from the width of the shown picture, the registry
 * file, the extracted files and the recorded messages. The environment has to be prepared before
 * the window is made from it, and a case that needs a clean slate drops the window and the
 * environment together.
 */
#include "archive/Gb2312Text.h"
#include "config/TSetForm.h"
#include "config/TSetupForm.h"
#include "platform/raster/Picture.h"
#include "platform/ui/Application.h"
#include "tests/archive/ArchiveFixture.h"
#include "tests/common/TestFiles.h"
#include "tests/config/RecordingEnvironment.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <stdexcept>

namespace vistrel {
namespace {

namespace fs = std::filesystem;

// Twelve records give positions 0 to 11, enough for file names with two digits. The window opens
// on record 1, and paging runs from 1 to 11 without showing record 0.
constexpr int kRecords = 12;
// Record i is a picture 20 + i pixels wide, so its width tells which record is shown.
constexpr int kBaseWidth = 20;
// Both texts are UTF-8 here and go into the bundle as GB2312. They may hold only characters that
// GB2312 has, since openViewer dereferences the result of the conversion directly.
const std::string kTitle = "测试相册";
// The CRLF checks the line ends: the text box gives it back as a single line feed.
const std::string kAbout = "第一行\r\n第二行";

// The viewer's control of the designer name `name`.
template <typename Control = QPushButton>
Control* child(const QWidget& window, const char* name)
{
    // findChild returns null for an unknown name and also for a control of another type. Throwing
    // then fails the running test with the name in the message, where a null pointer would crash
    // the whole test program.
    auto* control = window.findChild<Control*>(QString::fromLatin1(name));
    if (!control)
        throw std::runtime_error(std::string("the viewer has no control ") + name);
    return control;
}

class ViewerTest : public testing::Test {
protected:
    // Writes a bundle with `kRecords` records and the given lock byte, and opens the
    // viewer on it.
    TSetForm& openViewer(std::uint8_t extractLocked = 0)
    {
        test::ArchiveFixture fixture;
        fixture.titleGb = *Utf8ToGb2312(kTitle);
        fixture.aboutGb = *Utf8ToGb2312(kAbout);
        fixture.extractLocked = extractLocked;
        for (int i = 0; i < kRecords; ++i)
            fixture.pictures.push_back(test::MakeJpeg(kBaseWidth + i, 10));
        // Kept so that the extraction test can compare the written files with the bytes that went
        // into the bundle.
        pictures = fixture.pictures;
        return openViewerOn(fixture.build());
    }

    // The path and the file must be in place before the window is made, because its constructor
    // already reads the bundle and reports a failure. On a second call the new window is built
    // before the old one is destroyed, after which references returned earlier dangle.
    TSetForm& openViewerOn(const std::vector<std::uint8_t>& bundle)
    {
        env().environment.archiveFile = env().dir.file("bundle");
        test::WriteBytes(env().environment.archiveFile, bundle);
        viewer = std::make_unique<TSetForm>(env().environment);
        return *viewer;
    }

    // A new temporary folder and no messages, for the next case of a table.
    void startAfresh()
    {
        // The window goes before the environment, because its callbacks write into the lists of
        // that environment. References to the old window end here, so each case must call
        // openViewer again.
        viewer.reset();
        envHolder = std::make_unique<test::RecordingEnvironment>();
    }

    // Turns the width back into a record number: a picture 23 pixels wide is record 23 - 20 = 3.
    // This works only for bundles that keep the rule of 20 + i pixels. The check on the way makes
    // sure that the label on screen carries the same picture width as the window's own state.
    int shownRecord() const
    {
        EXPECT_EQ(child<QLabel>(*viewer, "Image1")->pixmap().width(), viewer->shownPicture().width());
        return viewer->shownPicture().width() - kBaseWidth;
    }

    std::string registryText() const
    {
        return test::ReadText(env().environment.registryFile);
    }

    // What the windows show is Chinese: no Latin letters but in the paths named.
    void expectChineseMessages() const
    {
        // A failure here leaves only this function; the calling test goes on.
        ASSERT_EQ(env().details.size(), env().messages.size());
        for (const std::string& message : env().messages) {
            // Cuts each path from its slash up to the first character outside the set, which is
            // the Chinese text behind it. "释放图片到/tmp/x/PicTemp/目录下" becomes "释放图片到目录下", and a
            // Latin letter left after that is untranslated text.
            const std::string outsidePaths = std::regex_replace(message, std::regex("/[-A-Za-z0-9._/]*"), "");
            EXPECT_FALSE(std::regex_search(outsidePaths, std::regex("[A-Za-z]"))) << message;
        }
    }

    std::unique_ptr<test::RecordingEnvironment> envHolder = std::make_unique<test::RecordingEnvironment>();
    test::RecordingEnvironment& env() const { return *envHolder; }
    std::vector<std::vector<std::uint8_t>> pictures;
    // Declared after the environment so that it is destroyed first, while the lists its callbacks
    // use still exist.
    std::unique_ptr<TSetForm> viewer;
};

TEST_F(ViewerTest, PagesThroughTheSlideshowRecordsWithWrapAround)
{
    TSetForm& v = openViewer();
    EXPECT_EQ(shownRecord(), 1);

    struct Step {
        QPushButton* button;
        int expected;
    };
    // The steps cross the wrap in both directions: back from 1 leads to 11 and forward from 11
    // leads to 1, so record 0 is stepped over either way.
    const Step steps[] = {
        {child(v, "Button4"), 2}, {child(v, "Button3"), 1}, {child(v, "Button3"), 11}, {child(v, "Button3"), 10},
        {child(v, "Button4"), 11}, {child(v, "Button4"), 1}, {child(v, "Button4"), 2},
    };
    for (const Step& step : steps) {
        step.button->click();
        EXPECT_EQ(shownRecord(), step.expected) << step.button->text().toStdString();
    }
    EXPECT_TRUE(env().messages.empty());
}

TEST_F(ViewerTest, TakesCaptionAndAboutTextFromTheArchive)
{
    TSetForm& v = openViewer();
    EXPECT_EQ(v.windowTitle().toStdString(), kTitle);
    EXPECT_EQ(child<QPlainTextEdit>(v, "Memo1")->toPlainText().toStdString(), "第一行\n第二行");
    // The window is not shown in this test, so isVisible would be false for both controls.
    // isHidden tells whether the control itself was hidden.
    EXPECT_TRUE(child<QPlainTextEdit>(v, "Memo1")->isHidden());
    EXPECT_FALSE(child<QScrollArea>(v, "ScrollBox1")->isHidden());
}

TEST_F(ViewerTest, TheArchiveTitleGoesToMessageBoxesNotIntoOtherCaptions)
{
    openViewer();
    EXPECT_EQ(Application::title(), kTitle);
    // Qt appends an application display name to every window's caption on X11: the
    // settings dialog would read "设置 — 测试相册".
    EXPECT_NE(QGuiApplication::applicationDisplayName().toStdString(), kTitle);
}

TEST_F(ViewerTest, PagingHidesTheAboutTextAndChangesThePicture)
{
    struct Case {
        bool next;
        int expected;
    };
    // Both paging buttons have to leave the about text. Each turn opens a new window on record 1,
    // so next leads to 2 and previous wraps to 11.
    for (const Case c : {Case{true, 2}, Case{false, 11}}) {
        TSetForm& v = openViewer();
        child(v, "Button5")->click();
        EXPECT_FALSE(child<QPlainTextEdit>(v, "Memo1")->isHidden());
        EXPECT_TRUE(child<QScrollArea>(v, "ScrollBox1")->isHidden());
        // The archive's text is shown as it is stored: typing does not change it.
        QTest::keyClicks(child<QPlainTextEdit>(v, "Memo1"), "x");
        QTest::keyClick(child<QPlainTextEdit>(v, "Memo1"), Qt::Key_Delete);
        EXPECT_EQ(child<QPlainTextEdit>(v, "Memo1")->toPlainText().toStdString(), "第一行\n第二行");

        (c.next ? child(v, "Button4") : child(v, "Button3"))->click();
        EXPECT_TRUE(child<QPlainTextEdit>(v, "Memo1")->isHidden());
        EXPECT_FALSE(child<QScrollArea>(v, "ScrollBox1")->isHidden());
        EXPECT_EQ(shownRecord(), c.expected);
    }
}

TEST_F(ViewerTest, SetsTheShownPictureAsWallpaperInEachMode)
{
    struct Case {
        const char* mode;
        std::string editX, editY;
        std::string tile, style, originX, originY;
        WallpaperPlacement placement;
    };
    // Tile is 1 only for the tiled mode and style is 2 only for the stretched one; the origin
    // takes the fields only in the position mode. A dollar sign marks a hexadecimal number, so
    // "$10" is stored as 1 * 16 + 0 = 16, and a negative position is accepted.
    const Case cases[] = {
        {"RadioButton1", "1", "1", "0", "0", "0", "0", WallpaperPlacement::Centered},
        {"RadioButton2", "1", "1", "1", "0", "0", "0", WallpaperPlacement::Tiled},
        {"RadioButton3", "1", "1", "0", "2", "0", "0", WallpaperPlacement::Stretched},
        {"RadioButton4", "10", "20", "0", "0", "10", "20", WallpaperPlacement::AtPosition},
        {"RadioButton4", "-5", "$10", "0", "0", "-5", "16", WallpaperPlacement::AtPosition},
        // The position fields count only in the position mode.
        {"RadioButton2", "abc", "", "1", "0", "0", "0", WallpaperPlacement::Tiled},
    };
    for (const Case& c : cases) {
        // Every case needs its own registry file and an empty list of applied wallpapers, because
        // the checks below compare both in full.
        startAfresh();
        TSetForm& v = openViewer();
        child(v, "Button4")->click();
        child(v, "Button4")->click(); // record 3, smaller than the screen and than record 1
        child<QRadioButton>(v, c.mode)->setChecked(true);
        child<QLineEdit>(v, "Edit1")->setText(QString::fromStdString(c.editX));
        child<QLineEdit>(v, "Edit2")->setText(QString::fromStdString(c.editY));

        child(v, "Button2")->click();

        SCOPED_TRACE(c.editX + "," + c.editY + " style " + c.style);
        // The text after << is evaluated only when the check fails, and then there is a first
        // message to print.
        EXPECT_TRUE(env().messages.empty()) << env().messages.front();
        const std::string wallpaper = env().environment.windowsFolder + "Wallpaper.bmp";
        // The whole file is compared, so the order of the keys and the absence of further ones
        // count as well.
        EXPECT_EQ(registryText(), "[Control Panel\\Desktop]\n"
                                  "Wallpaper=" + wallpaper + "\n"
                                  "TileWallpaper=" + c.tile + "\n"
                                  "WallpaperStyle=" + c.style + "\n"
                                  "WallpaperOriginX=" + c.originX + "\n"
                                  "WallpaperOriginY=" + c.originY + "\n");
        ASSERT_EQ(env().applied.size(), 1u);
        EXPECT_EQ(env().applied[0].first, wallpaper);
        EXPECT_EQ(env().applied[0].second, c.placement);

        // The picture at its own size, pixel for pixel.
        const std::vector<std::uint8_t> bmp = test::ReadBytes(wallpaper);
        // The reference is the picture already decoded for the screen, not the JPEG, so the BMP
        // must match it exactly, with no tolerance for lossy compression. Two clicks from record 1
        // lead to record 3, which is 20 + 3 = 23 pixels wide.
        const Bitmap24 written = DecodeBmp(bmp);
        const Bitmap24& shown = v.shownPicture().bitmap();
        ASSERT_EQ(written.width(), kBaseWidth + 3);
        ASSERT_EQ(written.height(), shown.height());
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                ASSERT_EQ(written.pixel(x, y), shown.pixel(x, y)) << x << "," << y;
    }
}

TEST_F(ViewerTest, PositionThatIsNoIntegerChangesNeitherTheWallpaperFileNorTheRegistry)
{
    // One bad field is enough to refuse the position: each pair joins a valid integer with a word,
    // a fraction or an empty field.
    for (const auto& [x, y] : {std::pair{"abc", "20"}, std::pair{"10", "1.5"}, std::pair{"", "1"}}) {
        startAfresh();
        TSetForm& v = openViewer();
        // A wallpaper set before, in the centre: its file stays as it was.
        child(v, "Button2")->click();
        const std::string wallpaper = env().environment.windowsFolder + "Wallpaper.bmp";
        const std::vector<std::uint8_t> before = test::ReadBytes(wallpaper);
        const std::string registryBefore = registryText();
        // Drops the entry of the first click, which succeeded, so that an empty list below means
        // the second click applied nothing.
        env().applied.clear();
        // Shows another record, so that a rewritten wallpaper file would differ from the bytes
        // kept above. With the same picture a rewrite would go unnoticed.
        child(v, "Button4")->click();
        child<QRadioButton>(v, "RadioButton4")->setChecked(true);
        child<QLineEdit>(v, "Edit1")->setText(x);
        child<QLineEdit>(v, "Edit2")->setText(y);

        child(v, "Button2")->click();

        EXPECT_TRUE(test::ReadBytes(wallpaper) == before) << "the wallpaper file was rewritten";
        EXPECT_EQ(registryText(), registryBefore);
        EXPECT_TRUE(env().applied.empty());
        ASSERT_EQ(env().messages.size(), 1u);
        EXPECT_EQ(env().messages[0], "指定位置要填整数，桌面背景没有改变。");
        EXPECT_NE(env().details[0].find("not a valid integer"), std::string::npos) << env().details[0];
        expectChineseMessages();
    }
}

TEST_F(ViewerTest, WallpaperFileThatCannotBeWrittenLeavesTheRegistryAlone)
{
    // A plain file where the folder should be: the folder cannot be made.
    test::WriteText(env().dir.file("blocked"), "x");
    env().environment.windowsFolder = env().dir.file("blocked") + "/windows/";
    TSetForm& v = openViewer();

    child(v, "Button2")->click();

    // The picture file comes first; when it fails, neither the registry nor the desktop is
    // touched, so no stored setting names a file that was not written.
    EXPECT_FALSE(fs::exists(env().environment.registryFile));
    EXPECT_TRUE(env().applied.empty());
    ASSERT_EQ(env().messages.size(), 1u);
    EXPECT_EQ(env().messages[0], "无法设为桌面背景。");
    EXPECT_NE(env().details[0].find("blocked"), std::string::npos) << env().details[0];
    expectChineseMessages();
}

TEST_F(ViewerTest, WallpaperTheDesktopDidNotTakeIsStoredAndTheUserTold)
{
    TSetForm& v = openViewer();
    // The callback reads this flag when it runs, so setting it after the window was opened still
    // takes effect.
    env().desktopTakesWallpaper = false;

    child(v, "Button2")->click();

    // The registry values stay even though the desktop refused, and the message tells the user
    // where the picture was stored.
    EXPECT_NE(registryText().find("Wallpaper="), std::string::npos);
    ASSERT_EQ(env().messages.size(), 1u);
    EXPECT_EQ(env().messages[0], "桌面背景图片已存为" + env().environment.windowsFolder
                                     + "Wallpaper.bmp，但桌面没有更新。");
    EXPECT_NE(env().details[0].find("no desktop tool"), std::string::npos) << env().details[0];
    expectChineseMessages();
}

// Lists the folder itself, not its subfolders' contents. Names are sorted because
// directory_iterator gives no fixed order, and a folder is listed like a file, which the test with
// the folder pic3.jpg relies on.
std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(ViewerTest, WritesEveryRecordOutByteForByteAndAgainOnASecondRun)
{
    TSetForm& v = openViewer();
    const std::string folder = env().environment.extractFolder;

    for (int run = 0; run < 2; ++run) {
        env().messages.clear();
        child(v, "Button7")->click();

        ASSERT_EQ(env().messages, std::vector<std::string>{"释放图片到" + folder + "目录下"});
        std::vector<std::string> expectedNames;
        for (int i = 0; i < kRecords; ++i) {
            const std::string name = "pic" + std::to_string(i) + ".jpg";
            expectedNames.push_back(name);
            EXPECT_EQ(test::ReadBytes(folder + name), pictures[std::size_t(i)]) << name;
        }
        // Sorted as text, like the result of filesIn: pic10.jpg and pic11.jpg come before
        // pic2.jpg.
        std::sort(expectedNames.begin(), expectedNames.end());
        EXPECT_EQ(filesIn(folder), expectedNames);
        // The second run must replace what is there.
        test::WriteText(folder + "pic5.jpg", "stale");
        // Far longer than the picture, so the second run must also cut the file off; overwriting
        // only its beginning would leave a tail and fail the byte comparison.
        test::WriteText(folder + "pic0.jpg", std::string(100000, 'x'));
    }

    // Neither the shown picture nor the paging moved.
    EXPECT_EQ(shownRecord(), 1);
    child(v, "Button4")->click();
    EXPECT_EQ(shownRecord(), 2);
}

TEST_F(ViewerTest, ExtractionStopsAtAFileThatCannotBeWritten)
{
    TSetForm& v = openViewer();
    const std::string folder = env().environment.extractFolder;
    // A folder under the name of the fourth picture makes its writing fail even for root, whom
    // file modes would not stop.
    fs::create_directories(folder + "pic3.jpg");

    child(v, "Button7")->click();

    // The announcement of the folder is shown whether or not the extraction succeeds, so the
    // failure is the second message, at index 1.
    ASSERT_EQ(env().messages.size(), 2u);
    EXPECT_EQ(env().messages[1], "图片没有全部释放到" + folder + "目录下。");
    EXPECT_NE(env().details[1].find("pic3.jpg"), std::string::npos) << env().details[1];
    expectChineseMessages();
    // The three pictures written before the failure stay, and pic4.jpg to pic11.jpg are not tried.
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"pic0.jpg", "pic1.jpg", "pic2.jpg", "pic3.jpg"}));
    EXPECT_TRUE(fs::is_directory(folder + "pic3.jpg"));
}

TEST_F(ViewerTest, ExtractionFolderThatCannotBeMadeWritesNothingAnywhere)
{
    test::WriteText(env().dir.file("PicTemp"), "a file where the folder should be");
    TSetForm& v = openViewer();
    const fs::path cwd = fs::current_path();

    child(v, "Button7")->click();

    ASSERT_EQ(env().messages.size(), 2u);
    EXPECT_NE(env().messages[1].find("PicTemp"), std::string::npos) << env().messages[1];
    EXPECT_NE(env().details[1].find("PicTemp"), std::string::npos) << env().details[1];
    expectChineseMessages();
    EXPECT_EQ(fs::current_path(), cwd);
    // pic0.jpg would be the first picture written, so it is looked for in the whole temporary
    // folder and, below, in the working directory, where a lost folder path would put it.
    for (const auto& entry : fs::recursive_directory_iterator(env().dir.path()))
        EXPECT_NE(entry.path().filename(), "pic0.jpg") << entry.path();
    EXPECT_FALSE(fs::exists(cwd / "pic0.jpg"));
}

TEST_F(ViewerTest, LockedArchiveGreysTheExtractButton)
{
    // The values 2 and 255 are there because the lock is not a matter of the value 1 alone: only
    // the zero among these bytes leaves the button enabled.
    for (const std::uint8_t lock : {0, 1, 2, 255}) {
        startAfresh();
        TSetForm& v = openViewer(lock);
        EXPECT_EQ(child(v, "Button7")->isEnabled(), lock == 0) << int(lock);
        if (lock != 0) {
            // click() does nothing on a disabled button, so no message and no folder may appear.
            child(v, "Button7")->click();
            EXPECT_TRUE(env().messages.empty());
            EXPECT_FALSE(fs::exists(env().environment.extractFolder));
        }
    }
}

TEST_F(ViewerTest, ProgramWithoutArchiveOpensEmptyAndReportsWhy)
{
    TSetForm& v = openViewerOn(std::vector<std::uint8_t>(5000, 0x90));

    ASSERT_EQ(env().messages.size(), 1u);
    EXPECT_EQ(env().messages[0], "无法读取本程序所带的图片。");
    EXPECT_NE(env().details[0].find("no picture archive"), std::string::npos) << env().details[0];
    EXPECT_EQ(v.windowTitle().toStdString(), "屏保");
    EXPECT_TRUE(v.shownPicture().isEmpty());

    // Each operation reports that it has nothing to work on, and the window goes on.
    for (QPushButton* b : {child(v, "Button4"), child(v, "Button3"), child(v, "Button2"), child(v, "Button7")})
        b->click();
    // One message from opening the window and one from each of the four clicks make five.
    EXPECT_EQ(env().messages.size(), 5u);
    expectChineseMessages();
    EXPECT_FALSE(fs::exists(env().environment.registryFile));
    EXPECT_FALSE(fs::exists(env().environment.extractFolder));
}

TEST_F(ViewerTest, PictureThatDoesNotDecodeStopsCreationAfterTheCaption)
{
    test::ArchiveFixture fixture;
    fixture.titleGb = "T";
    // The middle entry is record 1, the one shown at opening. The title is set before that picture
    // is decoded, so it survives the failure.
    fixture.pictures = {test::MakeJpeg(20, 10), {'n', 'o', 't', ' ', 'j', 'p', 'e', 'g'}, test::MakeJpeg(22, 10)};
    TSetForm& v = openViewerOn(fixture.build());

    ASSERT_EQ(env().messages.size(), 1u);
    EXPECT_EQ(v.windowTitle(), "T");
    EXPECT_TRUE(v.shownPicture().isEmpty());
    expectChineseMessages();
}

TEST_F(ViewerTest, NextPastADamagedRecordReportsItOnceAndGoesOn)
{
    test::ArchiveFixture fixture;
    fixture.titleGb = "T";
    fixture.pictures = {test::MakeJpeg(20, 10), test::MakeJpeg(21, 10), {'n', 'o'}, test::MakeJpeg(23, 10)};
    TSetForm& v = openViewerOn(fixture.build());
    ASSERT_EQ(shownRecord(), 1);

    // The position moves on although record 2 fails: the screen keeps record 1, but the next click
    // goes to 3 and not to 2 again. The click after that wraps to 1, and no second message
    // appears.
    child(v, "Button4")->click();
    ASSERT_EQ(env().messages.size(), 1u);
    EXPECT_NE(env().details[0].find("picture 2 "), std::string::npos) << env().details[0];
    EXPECT_EQ(shownRecord(), 1) << "the failed picture leaves the shown one";
    child(v, "Button4")->click();
    EXPECT_EQ(shownRecord(), 3);
    child(v, "Button4")->click();
    EXPECT_EQ(shownRecord(), 1);
    EXPECT_EQ(env().messages.size(), 1u);
}

TEST_F(ViewerTest, SettingsButtonShowsTheDialogModally)
{
    TSetForm& v = openViewer();
    TSetupForm setup(env().environment);
    v.setSetupForm(&setup);
    bool shownModally = false;
    // The click below returns only after the dialog has closed, so the check and the closing are
    // queued beforehand. The timer fires inside the dialog's own event loop; without it the test
    // would wait forever.
    QTimer::singleShot(0, [&] {
        shownModally = setup.isVisible() && setup.isModal();
        setup.Button2->click();
    });

    child(v, "Button1")->click();

    EXPECT_TRUE(shownModally);
    EXPECT_FALSE(setup.isVisible());
}

TEST_F(ViewerTest, ControlsSitWhereDesignedAndShowTheirWholeCaptions)
{
    TSetForm& v = openViewer();
    v.show();
    EXPECT_EQ(v.size(), QSize(483, 366));
    // Panel and scroll area share the width without a gap: 365 + 118 = 483.
    EXPECT_EQ(child<QWidget>(v, "Panel1")->geometry(), QRect(365, 0, 118, 366));
    EXPECT_EQ(child<QScrollArea>(v, "ScrollBox1")->geometry(), QRect(0, 0, 365, 366));
    EXPECT_EQ(child<QPlainTextEdit>(v, "Memo1")->geometry(), child<QScrollArea>(v, "ScrollBox1")->geometry());
    EXPECT_EQ(child(v, "Button4")->geometry(), QRect(9, 136, 105, 25));
    EXPECT_EQ(child<QGroupBox>(v, "GroupBox1")->geometry(), QRect(9, 232, 105, 129));
    for (QPushButton* b : {child(v, "Button1"), child(v, "Button2"), child(v, "Button7"), child(v, "Button3"), child(v, "Button4"), child(v, "Button5"), child(v, "Button6")})
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()) + 8, b->width()) << b->text().toStdString();
    for (QRadioButton* r : {child<QRadioButton>(v, "RadioButton1"), child<QRadioButton>(v, "RadioButton2"), child<QRadioButton>(v, "RadioButton3"), child<QRadioButton>(v, "RadioButton4")}) {
        EXPECT_LE(r->sizeHint().width(), r->width()) << r->text().toStdString();
        EXPECT_LE(r->geometry().right(), child<QGroupBox>(v, "GroupBox1")->width()) << r->text().toStdString();
    }
    // Under a Chinese locale fontconfig gives the family its Chinese name.
    const QString family = QFontInfo(v.font()).family();
    EXPECT_TRUE(family.contains("WenQuanYi") || family.contains("文泉驿")) << family.toStdString();
}

TEST_F(ViewerTest, ExitButtonClosesTheWindow)
{
    TSetForm& v = openViewer();
    // Without this the last check would pass for a button that does nothing, since a window that
    // was not shown is not visible either.
    v.show();
    child(v, "Button6")->click();
    EXPECT_FALSE(v.isVisible());
}

} // namespace
} // namespace vistrel
