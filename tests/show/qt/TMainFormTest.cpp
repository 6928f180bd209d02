/*
 * Builds whole show windows on files in a temporary folder and compares what they load, draw and
 * report with the settings given. A test writes the settings first and then constructs the form,
 * which applies them and normally has its first picture loaded before it is shown. Tests of a
 * running show then open the window and serve events until enough transitions have completed.
 * Completions are seen by wrapping the component's handler, message boxes by looking through the
 * application's top-level widgets. The cursor count, working directory, LC_ALL and user interface
 * language belong to the whole process, so they are put back for the next test.
 */
#include "show/qt/TMainForm.h"

#include "platform/raster/Picture.h"
#include "platform/ui/Application.h"
#include "platform/ui/CursorDisplay.h"
#include "tests/archive/ArchiveFixture.h"
#include "tests/common/TestFiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>

namespace vistrel {
namespace {

namespace fs = std::filesystem;

struct Size {
    int w, h;
    friend bool operator==(const Size&, const Size&) = default;
};
// GoogleTest finds this operator through the argument's namespace and prints a size as 64x48 in
// failure messages instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const Size& s)
{
    return out << s.w << "x" << s.h;
}
Size sizeOf(const Picture& p)
{
    return {p.width(), p.height()};
}

// The message box the show has open, if any.
QMessageBox* openMessageBox()
{
    // The list of top-level widgets also holds hidden ones, so a box counts only while it is
    // visible.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
            return box;
    return nullptr;
}

// Records the text of every message box the code under test opens and closes it, as a
// user who presses its button does.
class MessageBoxCloser {
public:
    MessageBoxCloser()
    {
        // The callback runs from whichever event loop is active, including the nested one of a
        // modal box, so it can close a box that blocks its caller. accept() hides the box, which
        // keeps the next tick from recording it a second time.
        timer_.callOnTimeout([this] {
            if (QMessageBox* box = openMessageBox()) {
                texts.push_back(box->text().toStdString());
                box->accept();
            }
        });
        timer_.start(5);
    }
    // One entry per closed box, in the order they were closed. Declared before timer_, so it
    // outlives the timer whose callback appends to it.
    std::vector<std::string> texts;

private:
    QTimer timer_;
};

// Serves events until the condition holds or the time is up. The condition is tested before the
// first pass, and once more for the result, so one that comes true during the last pass still
// counts as success.
template <typename Done>
bool serveUntil(Done done, int ms = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        Application::processMessages();
        // Gives up the processor between passes; 1 ms is short enough to keep up with shows whose
        // timer is also set to 1 ms.
        QThread::msleep(1);
    }
    return done();
}

// Record sizes tell the pictures apart: record 0 is the background.
const Size kRecord[] = {{40, 30}, {64, 48}, {32, 24}, {50, 20}};

class TMainFormTest : public testing::Test {
protected:
    void SetUp() override
    {
        test::ArchiveFixture archive;
        archive.titleGb = "Title";
        for (const Size& s : kRecord)
            archive.pictures.push_back(test::MakeJpeg(s.w, s.h));
        test::WriteBytes(dir_.file("show.scr"), archive.build());
        // Only the path of the settings file is set here. The file is not written until settings()
        // is called, so a test that skips the call runs without one.
        files_ = {dir_.file("show.scr"), dir_.file("show.ini")};
        start_ = fs::current_path();
    }
    // Runs before dir_ is destroyed, so the process is back in its starting directory whatever
    // directory the test left it in.
    void TearDown() override { fs::current_path(start_); }

    // Call it before constructing the form, since the values are expected to be in force as soon
    // as the constructor returns.
    void settings(const std::string& lines) { test::WriteText(files_.settingsFile, "[Setup]\n" + lines); }

    // Raises the form's completion through `recorder` first.
    void recordCompletions(TMainForm& form, std::function<void()> recorder)
    {
        TPicShow& show = form.PicShow();
        // The capture copies the old handler before the assignment replaces it. The recorder goes
        // first so that it sees the picture and style that have just completed, before the form's
        // own handler can move on to the next.
        show.OnComplete = [original = show.OnComplete, recorder](TCustomPicShow& sender) {
            recorder();
            original(sender);
        };
    }

    test::TempDir dir_;
    ShowFiles files_;
    fs::path start_;
};

TEST_F(TMainFormTest, WithoutSettingsFileTheShowWindowsDefaultsApply)
{
    {
        TMainForm form(files_);
        TPicShow& show = form.PicShow();
        EXPECT_EQ(form.geometry(), QGuiApplication::primaryScreen()->geometry());
        EXPECT_EQ(form.windowTitle(), "Title");
        EXPECT_EQ(form.ShowTimer().interval(), 5000);
        EXPECT_FALSE(form.ShowTimer().enabled()) << "the show starts at the first activation";
        EXPECT_EQ(show.Step(), 4);
        EXPECT_EQ(show.Delay(), 20);
        EXPECT_FALSE(show.Stretch());
        EXPECT_TRUE(show.Center());
        EXPECT_EQ(show.Color(), (Rgb{0, 0, 0}));
        EXPECT_EQ(show.Style(), 0);
        EXPECT_TRUE(form.UsesArchive());
        // The first picture is record 1, loaded by construction alone; record 0 is kept for the
        // background.
        EXPECT_EQ(sizeOf(show.Picture()), kRecord[1]);
        EXPECT_EQ(CursorDisplay::count(), -1);
    }
    EXPECT_EQ(CursorDisplay::count(), 0) << "destruction shows the cursor again";
}

TEST_F(TMainFormTest, SettingsReachTheComponentAndTimerAsTheWindowStoresThem)
{
    // Out-of-range values are clamped, not rejected: step 0 becomes 1 and 150 becomes 100, delay
    // 70000 becomes 65535 and -1 becomes 0. 0x1388 is 5000 in hexadecimal. A colour holds red in
    // its lowest byte, so 255 is pure red and $FF8000 splits into blue FF, green 80 and red 00.
    const struct {
        const char* line;
        int step, delay, interval;
        bool stretch;
        Rgb color;
    } cases[] = {
        {"TxStep=0", 1, 20, 5000, false, {0, 0, 0}},
        {"TxStep=150", 100, 20, 5000, false, {0, 0, 0}},
        {"TxDelay=70000", 4, 65535, 5000, false, {0, 0, 0}},
        {"TxDelay=-1", 4, 0, 5000, false, {0, 0, 0}},
        {"TxTimer=0x1388", 4, 20, 5000, false, {0, 0, 0}},
        {"TxTimer=250", 4, 20, 250, false, {0, 0, 0}},
        {"AutoSize=1", 4, 20, 5000, true, {0, 0, 0}},
        {"BkColor=255", 4, 20, 5000, false, {255, 0, 0}},
        {"BkColor=$FF8000", 4, 20, 5000, false, {0, 0x80, 0xFF}},
    };
    for (const auto& c : cases) {
        settings(std::string(c.line) + "\n");
        TMainForm form(files_);
        const TPicShow& show = form.PicShow();
        EXPECT_EQ(show.Step(), c.step) << c.line;
        EXPECT_EQ(show.Delay(), c.delay) << c.line;
        EXPECT_EQ(form.ShowTimer().interval(), c.interval) << c.line;
        EXPECT_EQ(show.Stretch(), c.stretch) << c.line;
        EXPECT_EQ(show.Color(), c.color) << c.line;
    }
}

TEST_F(TMainFormTest, BackgroundIsNothingAFileOrTheArchivesRecordZero)
{
    Bitmap24 tile(10, 7, {1, 2, 3});
    SaveBmp(tile, dir_.file("tile.bmp"));
    // An empty picture measures 0x0. A named file that does not exist is treated like no name at
    // all: both fall back to record 0, which is 40x30.
    const struct {
        std::string lines;
        Size background;
    } cases[] = {
        {"UseBkBmp=0\n", {0, 0}},
        {"UseBkDesk=0\nBkBmp=" + dir_.file("tile.bmp") + "\n", {10, 7}},
        {"UseBkDesk=0\nBkBmp=" + dir_.file("missing.bmp") + "\n", kRecord[0]},
        {"UseBkDesk=0\n", kRecord[0]},
    };
    for (const auto& c : cases) {
        settings(c.lines);
        TMainForm form(files_);
        EXPECT_EQ(sizeOf(form.PicShow().BgPicture()), c.background) << c.lines;
    }
}

TEST_F(TMainFormTest, FailureDuringCreationIsReportedAndABrokenBackgroundLeavesTheRestToRun)
{
    MessageBoxCloser boxes;
    test::WriteText(dir_.file("broken.bmp"), "not a bitmap");
    const struct {
        const char* what;
        ShowFiles files;
        std::string lines;
        bool created; // otherwise the later settings stay unapplied and the cursor visible
    } cases[] = {
        {"no archive", {dir_.file("missing.scr"), files_.settingsFile}, "TxTimer=100\n", false},
        {"broken background", files_, "UseBkDesk=0\nBkBmp=" + dir_.file("broken.bmp") + "\nTxTimer=100\n", true},
    };
    for (const auto& c : cases) {
        boxes.texts.clear();
        settings(c.lines);
        {
            TMainForm form(c.files);
            serveUntil([&] { return !boxes.texts.empty(); });
            EXPECT_EQ(boxes.texts.size(), 1u) << c.what;
            // 2000 is the interval the timer holds while no settings have been applied. It differs
            // from the 5000 that applies when TxTimer is merely absent, so the two situations can
            // be told apart.
            EXPECT_EQ(form.ShowTimer().interval(), c.created ? 100 : 2000) << c.what;
            EXPECT_EQ(form.PicShow().Picture().isEmpty(), !c.created) << c.what;
            EXPECT_EQ(CursorDisplay::count(), c.created ? -1 : 0) << c.what;
        }
        // Destruction shows the cursor once in either case. After a failed creation, which never
        // hid it, the count therefore goes from 0 to 1, and the hide() below brings it back to 0
        // for the next test.
        EXPECT_EQ(CursorDisplay::count(), c.created ? 0 : 1) << c.what;
        if (!c.created)
            CursorDisplay::hide();
    }
}

TEST_F(TMainFormTest, ShowPlaysArchivePicturesInRecordOrderWithStylesInSequence)
{
    // Starting at style 126 makes the sequence wrap within four pictures: 127, 1, 2, 3. Full steps
    // with a delay and timer of 1 keep the transitions short.
    settings("TxRandomStyle=0\nTxStyle=126\nTxStep=100\nTxDelay=1\nTxTimer=1\nUseBkBmp=0\n");
    TMainForm form(files_);
    std::vector<Size> shown;
    std::vector<int> styles;
    recordCompletions(form, [&] {
        shown.push_back(sizeOf(form.PicShow().Picture()));
        styles.push_back(form.PicShow().Style());
    });
    form.showOnScreen();
    ASSERT_TRUE(serveUntil([&] { return shown.size() >= 4; }));
    form.close();
    // One pass of the event loop may bring more than the awaited completion, so just the first
    // four are compared. The fourth picture is record 1 again, which shows that the round skips
    // the background record.
    EXPECT_EQ(std::vector<Size>(shown.begin(), shown.begin() + 4),
              (std::vector<Size>{kRecord[1], kRecord[2], kRecord[3], kRecord[1]}));
    EXPECT_EQ(std::vector<int>(styles.begin(), styles.begin() + 4), (std::vector<int>{127, 1, 2, 3}));
}

TEST_F(TMainFormTest, CustomStyleDrawsThePictureAndItsProgressText)
{
    settings("TxRandomStyle=0\nTxTurnStyle=0\nUseBkBmp=0\n");
    TMainForm form(files_);
    TPicShow& show = form.PicShow();
    const Bitmap24& picture = show.Picture().bitmap();
    // The grey is chosen to count as neither text nor box: its channels add up to 270, above the
    // limit of 240 for dark pixels, and it is not white.
    Bitmap24 screen(300, 200, {90, 90, 90});
    show.OnCustomDraw(show, picture, screen);

    // The picture is expected unscaled in the top left corner. At 64x48 it ends at row 47, so it
    // cannot touch the rows from 80 to 99 that are searched for text below.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_EQ(screen.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
    // Dark text (smoothed) on a white box around the centre, its baseline on the middle row.
    int white = 0, dark = 0;
    for (int x = 0; x < screen.width(); ++x)
        for (int y = 80; y < 100; ++y) {
            const Rgb c = screen.pixel(x, y);
            white += c == Rgb{255, 255, 255};
            dark += c.r + c.g + c.b < 3 * 80;
        }
    EXPECT_GT(white, 100);
    EXPECT_GT(dark, 40);
    int left = screen.width(), right = -1;
    // Row 95 crosses the white box just above the baseline at row 100. Its outermost white pixels
    // give the box's extent, whose midpoint must lie within 3 pixels of 150, half the frame's
    // width.
    for (int x = 0; x < screen.width(); ++x)
        if (screen.pixel(x, 95) == Rgb{255, 255, 255}) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    EXPECT_NEAR((left + right) / 2, 150, 3) << "centred on the frame";
    EXPECT_EQ(screen.pixel(299, 199), (Rgb{90, 90, 90}));
    EXPECT_EQ(screen.pixel(299, 100), (Rgb{90, 90, 90})) << "nothing drawn beyond the text";
}

TEST_F(TMainFormTest, FolderModeReportsAPictureThatFailsLaterAndGoesOnWithTheNext)
{
    fs::create_directories(dir_.path() / "pics");
    test::WriteBytes(dir_.file("pics/a.jpg"), test::MakeJpeg(20, 10));
    // The mixed-case extension must be accepted as a picture, while d.txt must be left out without
    // a report.
    SaveBmp(Bitmap24(12, 8), dir_.file("pics/c.Bmp"));
    test::WriteText(dir_.file("pics/d.txt"), "text");
    settings("UseDirPic=1\nDirPic=" + dir_.file("pics") + "\nTxStep=100\nTxDelay=1\nTxTimer=1\nUseBkBmp=0\n");
    MessageBoxCloser boxes;
    TMainForm form(files_);
    EXPECT_FALSE(form.UsesArchive());
    ASSERT_TRUE(boxes.texts.empty());
    const Size first = sizeOf(form.PicShow().Picture());
    // Either picture may come first, so the test does not rely on an order within the folder.
    EXPECT_TRUE(first == (Size{20, 10}) || first == (Size{12, 8})) << first;
    // c.Bmp stops decoding after the folder was listed; the pictures alternate, so the
    // show meets it at the latest at its second completion.
    test::WriteText(dir_.file("pics/c.Bmp"), "broken");

    std::vector<Size> shown;
    recordCompletions(form, [&] { shown.push_back(sizeOf(form.PicShow().Picture())); });
    form.showOnScreen();
    ASSERT_TRUE(serveUntil([&] { return shown.size() >= 4; })) << boxes.texts.size() << " messages";
    form.close();
    // Starts at the second completion, because the first may still show c.Bmp, which was decoded
    // before the file was overwritten.
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], (Size{20, 10})) << "completion " << i << ": a.jpg is all that is left";
    ASSERT_GE(boxes.texts.size(), 1u) << "the broken c.Bmp is reported";
    for (const std::string& text : boxes.texts)
        EXPECT_NE(text.find("c.Bmp"), std::string::npos) << text;
}

TEST_F(TMainFormTest, DamagedArchiveRecordIsPassedOverAndReportedOncePerRun)
{
    test::ArchiveFixture archive;
    for (const Size& s : kRecord)
        archive.pictures.push_back(test::MakeJpeg(s.w, s.h));
    // 400 equal bytes are no JPEG, so record 2 is present in the archive but cannot be decoded.
    archive.pictures[2] = std::vector<std::uint8_t>(400, 0x41);
    test::WriteBytes(files_.archiveFile, archive.build());
    settings("TxStep=100\nTxDelay=1\nTxTimer=1\nUseBkBmp=0\n");
    MessageBoxCloser boxes;
    TMainForm form(files_);
    std::vector<Size> shown;
    recordCompletions(form, [&] { shown.push_back(sizeOf(form.PicShow().Picture())); });
    form.showOnScreen();
    // Waits for the box as well as for the pictures, since its text is recorded from a timer and
    // may arrive after the sixth completion.
    ASSERT_TRUE(serveUntil([&] { return shown.size() >= 6 && !boxes.texts.empty(); }))
        << boxes.texts.size() << " messages";
    form.close();
    EXPECT_EQ(std::vector<Size>(shown.begin(), shown.begin() + 6),
              (std::vector<Size>{kRecord[1], kRecord[3], kRecord[1], kRecord[3], kRecord[1], kRecord[3]}));
    ASSERT_EQ(boxes.texts.size(), 1u) << "three passes, one box";
    // The space after the number keeps a longer one, such as 20, from matching.
    EXPECT_NE(boxes.texts[0].find("picture 2 "), std::string::npos) << boxes.texts[0];
}

// The box speaks the locale's language: under a Chinese one no English sentence is left
// of the reasons, which come from the decoders and the files below the window.
TEST_F(TMainFormTest, ReportBoxLeavesTheShowRunningAndListsEachBrokenFileOnce)
{
    fs::create_directories(dir_.path() / "pics");
    test::WriteBytes(dir_.file("pics/a.jpg"), test::MakeJpeg(20, 10));
    test::WriteBytes(dir_.file("pics/b.jpg"), test::MakeJpeg(30, 10));
    // Three kinds of damage: an empty file, one with other content, and a JPEG cut off at half its
    // length. No MessageBoxCloser is used in this test, because the box has to stay open.
    const std::vector<std::string> broken{"zero.jpg", "text.jpg", "cut.jpg"};
    test::WriteText(dir_.file("pics/zero.jpg"), "");
    test::WriteText(dir_.file("pics/text.jpg"), "not a picture");
    const std::vector<std::uint8_t> whole = test::MakeJpeg(64, 48);
    test::WriteBytes(dir_.file("pics/cut.jpg"), {whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 2)});
    settings("UseDirPic=1\nDirPic=" + dir_.file("pics") + "\nTxStep=100\nTxDelay=1\nTxTimer=1\nUseBkBmp=0\n");
    const struct {
        const char* locale;
        std::string open, close; // the quotes around a file's name
    } languages[] = {{"C", "\"", "\""}, {"zh_CN.UTF-8", "“", "”"}};
    const char* set = std::getenv("LC_ALL");
    // Copies the value, since the pointer from getenv may become invalid once setenv changes the
    // variable.
    const std::optional<std::string> outer = set ? std::optional<std::string>(set) : std::nullopt;
    for (const auto& language : languages) {
        setenv("LC_ALL", language.locale, 1);
        // The language is chosen again after LC_ALL has changed and before the form is built, so
        // that the form's reports use it.
        Application::useLanguage(ChooseUiLanguage());
        auto quoted = [&](const std::string& name) { return language.open + name + language.close; };
        TMainForm form(files_);
        std::vector<Size> shown;
        // Counts only completions that happen while the box is open; six of them prove that the
        // show does not wait for the user.
        int shownWithBoxOpen = 0;
        recordCompletions(form, [&] {
            shown.push_back(sizeOf(form.PicShow().Picture()));
            shownWithBoxOpen += openMessageBox() != nullptr;
        });
        // Looks up the box and its text anew on each call, since the names may be added one by one
        // as the show reaches the broken files.
        auto boxNamesAll = [&] {
            const QMessageBox* box = openMessageBox();
            return box && std::all_of(broken.begin(), broken.end(), [&](const std::string& name) {
                       return box->text().contains(QString::fromStdString(quoted(name)));
                   });
        };
        form.showOnScreen();
        ASSERT_TRUE(serveUntil([&] { return shownWithBoxOpen >= 6 && boxNamesAll(); }))
            << language.locale << ": " << shown.size() << " shown, " << shownWithBoxOpen << " with the box open"
            << (openMessageBox() ? ": " + openMessageBox()->text().toStdString() : std::string());
        QMessageBox* box = openMessageBox();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box holds nothing up";
        EXPECT_EQ(CursorDisplay::count(), -1) << "the pointer stays hidden over the running show";
        const std::string text = box->text().toStdString();
        for (const std::string& name : broken) {
            EXPECT_NE(text.find(quoted(name)), std::string::npos) << text;
            // The first and the last occurrence are at the same position only if the quoted name
            // appears exactly once.
            EXPECT_EQ(text.find(quoted(name)), text.rfind(quoted(name))) << text;
        }
        // Two Latin words with a space between them are taken as a remnant of an English sentence.
        // A file name such as zero.jpg does not match, because a dot separates its parts.
        if (Application::language() == UiLanguage::Chinese)
            EXPECT_FALSE(std::regex_search(text, std::regex("[A-Za-z]+ [A-Za-z]+"))) << text;
        for (const Size& s : shown)
            EXPECT_TRUE(s == (Size{20, 10}) || s == (Size{30, 10})) << s;
        form.close();
    }
    // A variable that was not set before is removed, not set to an empty string. The language is
    // then chosen once more to match the restored environment.
    if (outer)
        setenv("LC_ALL", outer->c_str(), 1);
    else
        unsetenv("LC_ALL");
    Application::useLanguage(ChooseUiLanguage());
}

TEST_F(TMainFormTest, WhenEveryPictureFailsTheBackgroundStaysWithoutFurtherReports)
{
    test::ArchiveFixture damaged;
    // Record 0 stays a valid background, while records 1 to 3 hold a single byte each and cannot
    // be decoded.
    damaged.pictures = {test::MakeJpeg(40, 30), {'x'}, {'y'}, {'z'}};
    test::WriteBytes(dir_.file("damaged.scr"), damaged.build());
    fs::create_directories(dir_.path() / "pics");
    const std::string fast = "TxStep=100\nTxDelay=1\nTxTimer=1\n";
    const struct {
        const char* what;
        ShowFiles files;
        std::string lines;
        const char* named; // in the one report
    } cases[] = {
        {"archive", {dir_.file("damaged.scr"), files_.settingsFile}, fast, "picture 3 "},
        // a.jpg breaks after it was shown first; the program has no archive to turn to.
        {"folder", {"", files_.settingsFile}, fast + "UseDirPic=1\nDirPic=" + dir_.file("pics") + "\n", "a.jpg"},
    };
    for (const auto& c : cases) {
        settings(c.lines);
        // Written afresh for each case, so that the form finds a good picture when it is
        // constructed; the file is overwritten only afterwards.
        test::WriteBytes(dir_.file("pics/a.jpg"), test::MakeJpeg(20, 10));
        MessageBoxCloser boxes;
        TMainForm form(c.files);
        test::WriteText(dir_.file("pics/a.jpg"), "broken");
        int completions = 0;
        recordCompletions(form, [&] { ++completions; });
        form.showOnScreen();
        // The condition never holds, so this always serves the full 600 ms. That no second report
        // comes can only be seen by letting time pass, and with a timer of 1 ms repeated attempts
        // would show up well within it.
        serveUntil([] { return false; }, 600);
        form.close();
        EXPECT_EQ(boxes.texts.size(), 1u) << c.what;
        // In the folder case the picture loaded before the file broke may still complete once.
        // After that nothing is left to show, and the component's picture must be empty.
        EXPECT_LE(completions, 1) << c.what;
        EXPECT_TRUE(form.PicShow().Picture().isEmpty()) << c.what;
        EXPECT_NE(boxes.texts.at(0).find(c.named), std::string::npos) << c.what << ": " << boxes.texts.at(0);
    }
}

} // namespace
} // namespace vistrel
