// The program as a user meets it, on a virtual X server: the show of a bundle, its
// end on input, the folder mode, and the quick modes of the command line.
#include "platform/raster/Picture.h"
#include "tests/common/TestFiles.h"
#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/DamagedBundle.h"
#include "tests/e2e/MessageBox.h"
#include "tests/e2e/Pictures.h"
#include "tests/e2e/XServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

namespace vistrel::test {
namespace {

namespace fs = std::filesystem;

constexpr int kScreenW = 800;
constexpr int kScreenH = 600;
constexpr int kStartMs = 15000;
constexpr int kEndMs = 10000;
constexpr std::uint32_t kRed = 0xFF0000;

class ShowTest : public testing::Test {
protected:
    std::string path(const std::string& name) const { return dir_.file(name); }

    // Writes a picture with ImageMagick from a pattern such as "gradient:red-blue".
    std::string makePicture(const std::string& name, const std::string& pattern, int w, int h)
    {
        const std::string out = path(name);
        EXPECT_TRUE(MakePicture(out, pattern, w, h));
        return out;
    }

    // A bundle "show.scr" of two slides and its settings file "show.ini".
    std::string makeBundle(const std::string& settings)
    {
        const std::string background = makePicture("bg.jpg", "xc:green", 64, 48);
        makePicture("one.jpg", "gradient:yellow-blue", 320, 240);
        makePicture("two.jpg", "gradient:white-black", 320, 240);
        const std::string bundle = path("show.scr");
        EXPECT_EQ(runTool({VISTREL_PACK, "-o", bundle, "--program", VISTREL_PROGRAM, "--title",
                           "E2E", "--background", background, path("one.jpg"), path("two.jpg")}),
                  0);
        std::ofstream(path("show.ini")) << "[Setup]\n" << settings;
        return bundle;
    }

    std::vector<std::uint32_t> screen() const { return x_.grab(0, 0, 0, kScreenW, kScreenH); }

    // The screen as the show must paint it: `picture` centred at natural size over `fill`.
    std::vector<std::uint32_t> expectedScreen(const Bitmap24& picture, std::uint32_t fill) const
    {
        std::vector<std::uint32_t> pixels(std::size_t(kScreenW) * kScreenH, fill);
        const int left = (kScreenW - picture.width()) / 2;
        const int top = (kScreenH - picture.height()) / 2;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const Rgb c = picture.pixel(x, y);
                pixels[std::size_t(top + y) * kScreenW + left + x] = c.toXrgb();
            }
        return pixels;
    }

    Bitmap24 decodeFile(const std::string& file) const
    {
        std::ifstream in(file, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        return DecodeJpeg(bytes);
    }

    void xdotool(const std::vector<std::string>& args) const
    {
        std::vector<std::string> argv{"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        ASSERT_EQ(runTool(argv, x_.name()), 0);
    }

    // Message boxes also go to standard error.
    static bool said(const ChildProcess& program, const std::string& text)
    {
        return program.errorOutput().find(text) != std::string::npos;
    }

    // Starts the bundle's show, with the environment variables `variables` ("NAME=VALUE")
    // added, and waits until it shows its first slide, the record 1.
    std::unique_ptr<ChildProcess> startShowOfFirstSlide(const std::vector<std::string>& variables = {})
    {
        const std::string bundle = makeBundle(fastShow);
        std::vector<std::string> argv{"env"};
        argv.insert(argv.end(), variables.begin(), variables.end());
        argv.insert(argv.end(), {bundle, "/s"});
        auto show = std::make_unique<ChildProcess>(argv, x_.name());
        const auto expected = expectedScreen(decodeFile(path("one.jpg")), kRed);
        const bool shown = waitFor([&] { return screen() == expected || !show->running(); }, kStartMs);
        EXPECT_TRUE(shown && show->running()) << show->errorOutput();
        return show;
    }

    // Red behind the pictures, one quick transition, and no second one during a test.
    static constexpr const char* fastShow =
        "UseBkBmp=0\nBkColor=255\nTxStep=25\nTxDelay=10\nTxTimer=600000\n";

    XServer x_{kScreenW, kScreenH};
    test::TempDir dir_;
};

TEST_F(ShowTest, BundleShowCoversTheScreenWithItsFirstSlideAndAKeyEndsIt)
{
    auto show = startShowOfFirstSlide();
    ASSERT_TRUE(show->running());
    xdotool({"key", "a"});
    EXPECT_EQ(show->waitExit(kEndMs), 0);
}

TEST_F(ShowTest, ShowDrawsInTheScreensOwnPixelsWhateverScaleTheDesktopAsksFor)
{
    // Each would have Qt draw the slide at twice its size, blurred on a high-density screen.
    const struct {
        const char* what;
        std::vector<std::string> variables;
        const char* resources; // for xrdb, before the show starts
    } cases[] = {
        {"Qt's scale factor", {"QT_SCALE_FACTOR=2", "QT_SCREEN_SCALE_FACTORS=2"}, nullptr},
        {"the desktop's font DPI", {}, "Xft.dpi: 192\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.resources) {
            std::ofstream(path("resources")) << c.resources;
            ASSERT_EQ(runTool({"xrdb", "-merge", path("resources")}, x_.name()), 0);
        }
        auto show = startShowOfFirstSlide(c.variables);
        ASSERT_TRUE(show->running());
        xdotool({"key", "a"});
        EXPECT_EQ(show->waitExit(kEndMs), 0);
    }
}

TEST_F(ShowTest, DesktopAsItWasBeforeTheShowIsTheBackground)
{
    // The white root with a coloured window on it is the desktop the show captures.
    const WindowId window = x_.createWindow(0, 0, 100, 80, 0x3366CC);
    const std::string bundle = makeBundle("TxStep=50\nTxDelay=10\nTxTimer=600000\nBkColor=255\n");
    std::vector<std::uint32_t> desktop = screen();
    ASSERT_EQ(desktop[0], 0x3366CCu);
    ASSERT_EQ(desktop[std::size_t(kScreenW) * kScreenH - 1], 0xFFFFFFu);

    ChildProcess show({bundle, "/s"}, x_.name());
    std::vector<std::uint32_t> expected = desktop;
    const Bitmap24 slide = decodeFile(path("one.jpg"));
    const int left = (kScreenW - slide.width()) / 2, top = (kScreenH - slide.height()) / 2;
    for (int y = 0; y < slide.height(); ++y)
        for (int x = 0; x < slide.width(); ++x)
            expected[std::size_t(top + y) * kScreenW + left + x] = slide.pixel(x, y).toXrgb();
    ASSERT_TRUE(waitFor([&] { return screen() == expected || !show.running(); }, kStartMs) && show.running())
        << show.errorOutput();
    // What shows is the show's own copy: removing the window beneath changes nothing.
    x_.destroyWindow(window);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(screen() == expected);
}

TEST_F(ShowTest, MouseMoveOfTwoPixelsKeepsTheShowAndOfThreeEndsIt)
{
    auto show = startShowOfFirstSlide();
    ASSERT_TRUE(show->running());
    // The first report only records the origin. Moves are given time to arrive one by
    // one; the window system may merge moves that come together.
    xdotool({"mousemove", "100", "100"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    xdotool({"mousemove", "102", "102"});
    EXPECT_FALSE(show->waitExit(700)) << "a movement of 2 pixels ended the show";
    xdotool({"mousemove", "102", "97"});
    EXPECT_EQ(show->waitExit(kEndMs), 0);
}

TEST_F(ShowTest, FolderModePlaysThePictureFilesInTurn)
{
    const fs::path folder = dir_.path() / "pictures";
    fs::create_directories(folder);
    makePicture("pictures/a.jpg", "xc:#FF0000", 200, 150);
    makePicture("pictures/b.JPEG", "xc:#00FF00", 200, 150);
    makePicture("pictures/c.Bmp", "xc:#0000FF", 200, 150);
    // ImageMagick picks the format from the extension; "Bmp" must give a BMP file.
    std::ofstream(folder / "d.txt") << "not a picture";
    const std::string bundle = makeBundle("UseBkBmp=0\nTxStep=50\nTxDelay=10\nTxTimer=150\n"
                                          "UseDirPic=1\nDirPic=" + folder.string() + "\n");

    ChildProcess show({bundle, "/s"}, x_.name());
    // The colour in the middle of the screen, each change of it recorded.
    std::vector<std::uint32_t> seen;
    waitFor([&] {
        const std::uint32_t c = x_.grab(0, kScreenW / 2, kScreenH / 2, 1, 1).at(0);
        const std::uint32_t near = (c & 0xFF0000) > 0x800000 ? 0xFF0000
                                   : (c & 0xFF00) > 0x8000   ? 0x00FF00
                                   : (c & 0xFF) > 0x80       ? 0x0000FF
                                                             : 0;
        if (near && (seen.empty() || seen.back() != near))
            seen.push_back(near);
        const std::set<std::uint32_t> colours(seen.begin(), seen.end());
        return (seen.size() >= 5 && colours.size() == 3) || !show.running();
    }, kStartMs);
    ASSERT_TRUE(show.running()) << show.errorOutput();
    EXPECT_EQ(std::set<std::uint32_t>(seen.begin(), seen.end()),
              (std::set<std::uint32_t>{0xFF0000, 0x00FF00, 0x0000FF}))
        << "a.jpg, b.JPEG and c.Bmp are the pictures of the folder, d.txt is not";
    EXPECT_GE(seen.size(), 5u);
}

TEST_F(ShowTest, ProgramWithoutArchiveReportsItAndStillShowsUntilAKey)
{
    ChildProcess show({VISTREL_PROGRAM, "/s"}, x_.name());
    EXPECT_TRUE(waitFor([&] { return said(show, "no picture archive is attached") || !show.running(); }, kStartMs))
        << show.errorOutput();
    // The window opens anyway over the whole screen, in the designed black, with the
    // box in the middle.
    EXPECT_TRUE(waitFor([&] {
        const std::vector<std::uint32_t> pixels = screen();
        return pixels.front() == 0 && pixels.back() == 0 && pixels[kScreenW - 1] == 0 &&
               pixels[std::size_t(kScreenW) * (kScreenH - 1)] == 0 &&
               FindMessageBox("vistrel", x_.name(), kScreenW, kScreenH);
    }, kStartMs));
    ASSERT_TRUE(show.running()) << "exit " << show.waitExit(0).value_or(-1) << ": " << show.errorOutput();
    xdotool({"key", "a"});
    EXPECT_EQ(show.waitExit(kEndMs), 0);
}

TEST_F(ShowTest, DamagedSlideUnderAWindowManagerIsReportedOnceAboveTheShowWhichPassesItOverAndEndsOnInput)
{
    ChildProcess openbox({"openbox"}, x_.name());
    ASSERT_TRUE(WaitForWindowManager(x_.name(), kStartMs)) << openbox.errorOutput();

    // A background and four slides that fill the screen; the third one's record is
    // overwritten after its header once packed. With short pauses the archive comes round
    // within a second or two.
    constexpr std::uint32_t kBlue = 0x2040C0, kYellow = 0xC0C020, kGreen = 0x20C040;
    const std::string background = makePicture("bg.jpg", "xc:green", 64, 48);
    makePicture("one.jpg", "xc:#2040C0", kScreenW, kScreenH);
    makePicture("two.jpg", "xc:#C0C020", kScreenW, kScreenH);
    makePicture("three.jpg", "xc:#C02020", kScreenW, kScreenH);
    makePicture("four.jpg", "xc:#20C040", kScreenW, kScreenH);
    const std::string bundle = path("show.scr");
    ASSERT_EQ(runTool({VISTREL_PACK, "-o", bundle, "--program", VISTREL_PROGRAM, "--title", "E2E", "--background",
                       background, path("one.jpg"), path("two.jpg"), path("three.jpg"), path("four.jpg")}),
              0);
    ASSERT_TRUE(test::DamagePackedPicture(bundle, path("three.jpg")));
    std::ofstream(path("show.ini")) << "[Setup]\nUseBkBmp=0\nBkColor=255\nTxStep=100\nTxDelay=10\nTxTimer=300\n";

    ChildProcess show({bundle, "/s"}, x_.name());
    std::optional<MessageBoxWindow> box;
    ASSERT_TRUE(waitFor([&] { return (box = FindMessageBox("E2E", x_.name(), kScreenW, kScreenH)) || !show.running(); }, kStartMs))
        << show.errorOutput();
    ASSERT_TRUE(show.running()) << show.errorOutput();
    EXPECT_TRUE(said(show, "picture 3 ")) << show.errorOutput();
    EXPECT_TRUE(said(show, "bad Huffman code")) << "the header read, the data failed: " << show.errorOutput();
    // What the user sees where the box is: the box, not a slide over it.
    int covered = 0, total = 0;
    ASSERT_TRUE(waitFor([&] {
        covered = total = 0;
        for (std::uint32_t p : x_.grab(0, box->x, box->y, box->w, box->h)) {
            covered += NearColour(p, kBlue) || NearColour(p, kYellow);
            ++total;
        }
        return covered < total / 2;
    }, 3000)) << covered << " of " << total << " pixels of the box show a slide";

    // The damaged slide is passed over while the box stays open: the fourth comes next,
    // and the archive goes round again, first slide to fourth, beside the box.
    auto corner = [&] { return x_.grab(0, 10, 10, 1, 1).at(0); };
    for (std::uint32_t slide : {kGreen, kBlue, kYellow, kGreen})
        EXPECT_TRUE(waitFor([&] { return NearColour(corner(), slide); }, kStartMs))
            << std::hex << slide << " never showed: " << show.errorOutput();
    EXPECT_TRUE(FindMessageBox("E2E", x_.name(), kScreenW, kScreenH)) << "the box is still open";
    xdotool({"key", "a"});
    EXPECT_EQ(show.waitExit(kEndMs), 0);
    const std::string errors = show.errorOutput();
    EXPECT_EQ(errors.find("picture 3 "), errors.rfind("picture 3 ")) << "reported once: " << errors;
}

// A JPEG whose frame header claims `width` x `height` pixels.
std::vector<std::uint8_t> claimingSize(std::vector<std::uint8_t> jpeg, int width, int height)
{
    const std::uint8_t startOfFrame[] = {0xFF, 0xC0};
    auto frame = std::search(jpeg.begin(), jpeg.end(), std::begin(startOfFrame), std::end(startOfFrame));
    EXPECT_NE(frame, jpeg.end());
    frame[5] = std::uint8_t(height >> 8);
    frame[6] = std::uint8_t(height);
    frame[7] = std::uint8_t(width >> 8);
    frame[8] = std::uint8_t(width);
    return jpeg;
}

std::vector<std::uint8_t> firstHalf(const std::vector<std::uint8_t>& bytes)
{
    return {bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() / 2)};
}

TEST_F(ShowTest, BrokenFolderFilesAreReportedOnceInABoxWhileTheShowGoesOnAndInputStillEndsIt)
{
    ChildProcess openbox({"openbox"}, x_.name());
    ASSERT_TRUE(WaitForWindowManager(x_.name(), kStartMs)) << openbox.errorOutput();
    constexpr std::uint32_t kBlue = 0x2040C0, kGreen = 0x20C040;
    const fs::path folder = dir_.path() / "pictures";
    fs::create_directories(folder);
    makePicture("pictures/blue.jpg", "xc:#2040C0", kScreenW, kScreenH);
    makePicture("pictures/green.jpg", "xc:#20C040", kScreenW, kScreenH);
    // What a user's folder holds that does not decode.
    const std::vector<std::string> broken{"empty.jpg", "text.jpg", "cut.jpg", "cut.png", "huge.jpg"};
    test::WriteText((folder / "empty.jpg").string(), "");
    test::WriteText((folder / "text.jpg").string(), "these are not the pictures you are looking for\n");
    for (const char* format : {"jpg", "png"})
        test::WriteBytes((folder / ("cut." + std::string(format))).string(),
                         firstHalf(test::ReadBytes(makePicture("whole." + std::string(format), "plasma:", 320, 240))));
    test::WriteBytes((folder / "huge.jpg").string(), claimingSize(test::MakeJpeg(8, 8), 65000, 65000));
    const std::string bundle = makeBundle("UseBkBmp=0\nBkColor=255\nTxStep=100\nTxDelay=10\nTxTimer=300\n"
                                          "UseDirPic=1\nDirPic=" + folder.string() + "\n");
    auto corner = [&] { return x_.grab(0, kScreenW - 10, kScreenH - 10, 1, 1).at(0); };

    // Inputs away from the box, which opens in the middle of the screen.
    const struct {
        const char* what;
        std::vector<std::vector<std::string>> xdotool;
    } inputs[] = {
        {"a key", {{"key", "a"}}},
        {"a click", {{"click", "1"}}},
        {"a movement", {{"mousemove", "8", "8"}, {"mousemove", "20", "8"}}},
    };
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.what);
        xdotool({"mousemove", "5", "5"});
        ChildProcess show({bundle, "/s"}, x_.name());
        std::optional<MessageBoxWindow> box;
        ASSERT_TRUE(waitFor([&] {
            return (box = FindMessageBox("E2E", x_.name(), kScreenW, kScreenH)) || !show.running();
        }, kStartMs)) << show.errorOutput();
        // While the box is open the pictures go on changing beside it.
        int changes = 0;
        std::uint32_t last = 0;
        EXPECT_TRUE(waitFor([&] {
            const std::uint32_t c = corner();
            const std::uint32_t near = NearColour(c, kBlue) ? kBlue : NearColour(c, kGreen) ? kGreen : 0;
            if (near && near != last) {
                changes += last != 0;
                last = near;
            }
            return changes >= 3 || !show.running();
        }, kStartMs)) << changes << " changes: " << show.errorOutput();
        ASSERT_TRUE(show.running()) << show.errorOutput();
        EXPECT_TRUE(FindMessageBox("E2E", x_.name(), kScreenW, kScreenH)) << "the box is still open";
        auto toldOf = [&](const std::string& name) {
            const std::string errors = show.errorOutput(), quoted = "\"" + name + "\"";
            int count = 0;
            for (std::size_t at = errors.find(quoted); at != std::string::npos; at = errors.find(quoted, at + 1))
                ++count;
            return count;
        };
        EXPECT_TRUE(waitFor([&] {
            return std::all_of(broken.begin(), broken.end(), [&](const std::string& name) { return toldOf(name) > 0; });
        }, kStartMs)) << show.errorOutput();

        for (const std::vector<std::string>& args : input.xdotool) {
            xdotool(args);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        EXPECT_EQ(show.waitExit(kEndMs), 0);
        for (const std::string& name : broken)
            EXPECT_EQ(toldOf(name), 1) << name << " is reported once: " << show.errorOutput();
    }
}

TEST_F(ShowTest, ProgramWithoutArchiveShowsAFolderAndNamesABundleThatHoldsNone)
{
    constexpr std::uint32_t kBlue = 0x2040C0;
    fs::create_directories(dir_.path() / "pictures");
    makePicture("pictures/blue.jpg", "xc:#2040C0", kScreenW, kScreenH);
    ChildProcess show({VISTREL_PROGRAM, "--image-dir", path("pictures")}, x_.name());
    EXPECT_TRUE(waitFor([&] { return NearColour(x_.grab(0, 10, 10, 1, 1).at(0), kBlue) || !show.running(); }, kStartMs))
        << show.errorOutput();
    ASSERT_TRUE(show.running()) << show.errorOutput();
    xdotool({"key", "a"});
    EXPECT_EQ(show.waitExit(kEndMs), 0);
    EXPECT_FALSE(said(show, "no picture archive")) << show.errorOutput();

    const std::string notABundle = path("pictures/blue.jpg");
    ChildProcess named({VISTREL_PROGRAM, "--bundle", notABundle, "--image-dir", path("pictures")}, x_.name());
    const std::string holdsNone = "\"" + notABundle + "\" holds no picture archive";
    EXPECT_TRUE(waitFor([&] { return said(named, holdsNone) || !named.running(); }, kStartMs)) << named.errorOutput();
    // The show opens anyway, in the designed black.
    EXPECT_TRUE(waitFor([&] { return x_.grab(0, 10, 10, 1, 1).at(0) == 0 || !named.running(); }, kStartMs));
    xdotool({"key", "a"});
    EXPECT_EQ(named.waitExit(kEndMs), 0);
}

TEST_F(ShowTest, PasswordSwitchEndsAtOnce)
{
    for (const char* arg : {"/a", "-A"}) {
        ChildProcess run({VISTREL_PROGRAM, arg}, x_.name());
        EXPECT_EQ(run.waitExit(kEndMs), 0) << arg;
    }
}

TEST_F(ShowTest, PreviewDrawsWhiteTextIntoTheWindowUntilItIsDestroyed)
{
    const WindowId window = x_.createWindow(50, 50, 160, 120, 0x000000);

    ChildProcess preview({VISTREL_PROGRAM, "/p", std::to_string(window)}, x_.name());
    auto whitePixels = [&] {
        int count = 0;
        for (std::uint32_t p : x_.grab(window, 0, 0, 160, 60))
            count += p == 0xFFFFFF;
        return count;
    };
    EXPECT_TRUE(waitFor([&] { return whitePixels() > 20 || !preview.running(); }, kStartMs))
        << preview.errorOutput();
    // Nothing outside the two lines: the text starts at (10, 10).
    for (std::uint32_t p : x_.grab(window, 0, 0, 160, 9))
        ASSERT_EQ(p, 0u);
    for (std::uint32_t p : x_.grab(window, 0, 0, 9, 60))
        ASSERT_EQ(p, 0u);
    EXPECT_TRUE(preview.running());

    x_.destroyWindow(window);
    EXPECT_EQ(preview.waitExit(kEndMs), 0);
}

TEST_F(ShowTest, PreviewOfAWindowThatDoesNotExistEndsAtOnce)
{
    ChildProcess preview({VISTREL_PROGRAM, "/p", "$7FFFFF0"}, x_.name());
    EXPECT_EQ(preview.waitExit(kEndMs), 0);
}

// Nobody may see a box over the preview's host: a handle that is missing or names no
// window is one line on stderr and exit status 2.
TEST_F(ShowTest, PreviewWithoutAWindowSaysWhyInOneLineAndExitsWithTwo)
{
    for (const char* handle : {"", "abc", "0", "-1"}) {
        std::vector<std::string> args = {VISTREL_PROGRAM, "p"};
        if (*handle)
            args.emplace_back(handle);
        ChildProcess preview(args, x_.name());
        EXPECT_EQ(preview.waitExit(kEndMs), 2) << handle;
        EXPECT_TRUE(said(preview, "/p")) << handle << ": " << preview.errorOutput();
    }
}

} // namespace
} // namespace vistrel::test
