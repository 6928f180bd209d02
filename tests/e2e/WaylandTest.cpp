// The show as a Wayland client and the idle watch that starts it, under a headless sway
// with two outputs, one of them at scale 2: one full-screen window per output, pictures
// in the outputs' own pixels, the windows up before the first picture is read, outputs
// that come and go (in a sway nested in the headless one) getting and losing a window, the
// end on a key, the next start after the next idle time, and no start while an inhibitor
// holds.
#include "platform/raster/Picture.h"
#include "tests/common/TestFiles.h"
#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/Pictures.h"
#include "tests/e2e/Sway.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace vistrel::test {
namespace {

namespace fs = std::filesystem;

constexpr int kStartMs = 20000;
constexpr int kEndMs = 10000;
// The picture: a checkerboard of single pixels, which any enlargement would coarsen.
constexpr int kCheckerW = 200, kCheckerH = 100;

struct Output {
    const char* name;
    int scale;
    int width, height; // in pixels
};
constexpr Output kOutputs[] = {{"HEADLESS-1", 1, 1280, 720}, {"HEADLESS-2", 2, 1280, 1024}};

class WaylandTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "sway runs here as the user nobody: run as root";
        sway_ = std::make_unique<Sway>();
        ASSERT_TRUE(sway_->ready()) << sway_->error();
        // A bundle (the show needs an archive to open) beside its watcher and a settings
        // file of the test's own; the pictures come from a folder, as PNG, pixel for pixel.
        program_ = dir_.file("vistrel");
        ASSERT_TRUE(MakePicture(dir_.file("slide.jpg"), "xc:blue", 64, 48));
        ASSERT_EQ(runTool({VISTREL_PACK, "-o", program_, "--program", VISTREL_PROGRAM, "--title", "E2E",
                           "--background", dir_.file("slide.jpg"), dir_.file("slide.jpg")}),
                  0);
        fs::copy_file(VISTREL_IDLE_WATCHER, dir_.file("vistrel-idle"));
        fs::create_directory(dir_.file("pictures"));
        ASSERT_TRUE(MakePicture(dir_.file("pictures/checker.png"), "pattern:gray50", kCheckerW, kCheckerH));
    }

    // The settings: the checkerboard at its own size on red, one transition that ends
    // at once, and the rest of the settings as given.
    void writeSettings(const std::string& more)
    {
        std::ofstream(dir_.file("vistrel.ini")) << "[Setup]\nUseDirPic=1\nDirPic=" << dir_.file("pictures")
                                                << "\nAutoSize=0\nBkColor=255\nTxStep=100\nTxTimer=600000\n"
                                                   "TxRandomStyle=0\nTxTurnStyle=1\n"
                                                << more;
    }

    // The views of process `pid`.
    std::vector<SwayView> viewsOf(int pid) const
    {
        std::vector<SwayView> views = sway_->views();
        std::erase_if(views, [pid](const SwayView& v) { return v.pid != pid; });
        return views;
    }

    // The one process other than `except` whose views cover both outputs full screen.
    int showOnBothOutputs(int except) const
    {
        for (const SwayView& view : sway_->views()) {
            if (view.pid == except)
                continue;
            const std::vector<SwayView> views = viewsOf(view.pid);
            const bool both = views.size() == 2 && views[0].output != views[1].output &&
                              std::ranges::all_of(views, [](const SwayView& v) { return v.fullscreen; });
            if (both)
                return view.pid;
        }
        return 0;
    }

    // `output`'s screenshot in its own pixels, or nothing.
    std::optional<Picture> screenshot(const Output& output)
    {
        const std::string file = dir_.file(std::string(output.name) + ".png");
        Picture shot;
        try {
            if (!sway_->screenshot(output.name, output.scale, file))
                return std::nullopt;
            shot.loadFromFile(file);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        if (shot.width() != output.width || shot.height() != output.height)
            return std::nullopt;
        return shot;
    }

    static bool red(const Bitmap24& pixels, int x, int y)
    {
        const Rgb p = pixels.pixel(x, y);
        return p.r > 200 && p.g < 50 && p.b < 50;
    }

    // Whether `output`'s screenshot shows the red background alone, all over it.
    bool showsBackgroundOnly(const Output& output)
    {
        const std::optional<Picture> shot = screenshot(output);
        if (!shot)
            return false;
        for (int y = 0; y < output.height; y += 4)
            for (int x = 0; x < output.width; x += 4)
                if (!red(shot->bitmap(), x, y))
                    return false;
        return true;
    }

    // Whether `output`'s screenshot shows the checkerboard pixel for pixel, centred on
    // red: alternating pixels all over the picture's area and red just outside it.
    bool showsChecker(const Output& output)
    {
        const std::optional<Picture> shot = screenshot(output);
        if (!shot)
            return false;
        const Bitmap24& pixels = shot->bitmap();
        auto brightness = [&](int x, int y) {
            const Rgb p = pixels.pixel(x, y);
            return (p.r + p.g + p.b) / 3;
        };
        auto red = [&](int x, int y) { return WaylandTest::red(pixels, x, y); };
        const int left = (output.width - kCheckerW) / 2, top = (output.height - kCheckerH) / 2;
        for (int y = top + 1; y < top + kCheckerH - 1; y += 7)
            for (int x = left + 1; x < left + kCheckerW - 1; ++x)
                if ((brightness(x, y) > 128) == (brightness(x + 1, y) > 128))
                    return false;
        return red(left - 3, top + kCheckerH / 2) && red(left + kCheckerW + 2, top + kCheckerH / 2) &&
               red(left + kCheckerW / 2, top - 3) && red(left + kCheckerW / 2, top + kCheckerH + 2);
    }

    TempDir dir_;
    std::unique_ptr<Sway> sway_;
    std::string program_;
};

TEST_F(WaylandTest, ShowCoversEveryOutputInItsOwnPixelsAndEndsOnAKey)
{
    // The desktop asked for as background: Wayland gives none, the colour stands in.
    writeSettings("UseBkBmp=1\nUseBkDesk=1\n");
    ChildProcess show({program_, "/s"}, "");
    ASSERT_TRUE(waitFor([&] { return showOnBothOutputs(0) == show.pid(); }, kStartMs))
        << "views: " << sway_->views().size() << "\n" << show.errorOutput();
    for (const Output& output : kOutputs)
        EXPECT_TRUE(waitFor([&] { return showsChecker(output); }, kStartMs)) << output.name;

    ASSERT_TRUE(sway_->typeKey());
    EXPECT_EQ(show.waitExit(kEndMs), 0);
    const std::string said = show.errorOutput();
    const std::string capture = "the background colour stands in for the desktop";
    EXPECT_NE(said.find(capture), std::string::npos) << said;
    EXPECT_EQ(said.find(capture), said.rfind(capture)) << "said more than once: " << said;
}

TEST_F(WaylandTest, WindowsShowTheirBackgroundWhileTheFirstPictureIsReadAndAKeyEndsThemMeanwhile)
{
    writeSettings("UseBkBmp=0\n");
    const struct {
        const char* what;
        bool pictureComes; // the picture may be read before the key
    } cases[] = {{"the picture comes", true}, {"ended while the picture is held", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The show's opening of the picture waits until the test lets it.
        const std::string letGo = dir_.file(std::string("let-go-") + (c.pictureComes ? "1" : "2"));
        ChildProcess show({"env", std::string("LD_PRELOAD=") + VISTREL_HELD_OPEN,
                           "VISTREL_HELD_FILE=" + dir_.file("pictures/checker.png"), "VISTREL_HELD_UNTIL=" + letGo,
                           program_, "/s"},
                          "");
        ASSERT_TRUE(waitFor([&] { return showOnBothOutputs(0) == show.pid(); }, kStartMs))
            << "views: " << sway_->views().size() << "\n" << show.errorOutput();
        for (const Output& output : kOutputs)
            EXPECT_TRUE(waitFor([&] { return showsBackgroundOnly(output); }, kStartMs)) << output.name;
        if (c.pictureComes) {
            std::ofstream{letGo};
            for (const Output& output : kOutputs)
                EXPECT_TRUE(waitFor([&] { return showsChecker(output); }, kStartMs)) << output.name;
        }
        ASSERT_TRUE(sway_->typeKey());
        EXPECT_EQ(show.waitExit(kEndMs), 0) << show.errorOutput();
    }
}

TEST_F(WaylandTest, AReportBoxShowsAboveTheShowWithoutHoldingItUp)
{
    const struct {
        const char* what;
        std::string settings;
        bool brokenPicture; // among the pictures, met once the show runs
    } cases[] = {
        {"before the windows open", "UseBkBmp=1\nUseBkDesk=0\nBkBmp=" + dir_.file("missing.jpg") + "\n", false},
        {"while the show runs", "UseBkBmp=0\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeSettings(c.settings);
        if (c.brokenPicture)
            test::WriteText(dir_.file("pictures/broken.png"), "not a picture");
        ChildProcess show({program_, "/s"}, "");
        // Both outputs covered, and a box that no full-screen view hides.
        auto boxOverTheShow = [&] {
            std::vector<std::string> covered;
            bool box = false;
            for (const SwayView& view : viewsOf(show.pid())) {
                if (view.fullscreen)
                    covered.push_back(view.output);
                box = box || (!view.fullscreen && view.visible);
            }
            std::ranges::sort(covered);
            return box && covered == std::vector<std::string>{"HEADLESS-1", "HEADLESS-2"};
        };
        EXPECT_TRUE(waitFor(boxOverTheShow, kStartMs)) << show.errorOutput();
        ASSERT_TRUE(sway_->typeKey());
        EXPECT_EQ(show.waitExit(kEndMs), 0) << show.errorOutput();
    }
}

TEST_F(WaylandTest, WithX11TheShowIsAnX11ClientOfXwayland)
{
    const std::string display = sway_->xwaylandDisplay();
    ASSERT_FALSE(display.empty()) << "sway started no Xwayland";
    writeSettings("UseBkBmp=0\n");
    ChildProcess show({"env", "DISPLAY=" + display, program_, "/s", "--x11"}, "");
    // Its X windows over each output as Xwayland has them, the scaled one at half its
    // pixels; unmanaged, they are no views of sway's.
    auto windowsAt = [&](const std::string& geometry) {
        const std::string tree = commandOutput("xwininfo -display " + display + " -root -children");
        std::istringstream lines(tree);
        for (std::string line; std::getline(lines, line);)
            if (line.find("(\"vistrel\" ") != std::string::npos && line.find(" " + geometry + " ") != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(waitFor([&] { return windowsAt("1280x720+0+0") && windowsAt("640x512+1280+0"); }, kStartMs))
        << show.errorOutput();
    EXPECT_TRUE(viewsOf(show.pid()).empty());
    EXPECT_TRUE(waitFor([&] { return showsChecker(kOutputs[0]); }, kStartMs));
    ASSERT_TRUE(sway_->typeKey());
    EXPECT_EQ(show.waitExit(kEndMs), 0) << show.errorOutput();
}

TEST_F(WaylandTest, AnOutputThatComesGetsAWindow)
{
    writeSettings("UseBkBmp=0\n");
    ChildProcess show({program_, "/s"}, "");
    ASSERT_TRUE(waitFor([&] { return showOnBothOutputs(0) == show.pid(); }, kStartMs)) << show.errorOutput();
    ASSERT_TRUE(sway_->command("create_output"));
    EXPECT_TRUE(waitFor(
        [&] {
            const std::vector<SwayView> views = viewsOf(show.pid());
            return views.size() == 3 && std::ranges::any_of(views, [](const SwayView& v) {
                       return v.output == "HEADLESS-3" && v.fullscreen;
                   });
        },
        kStartMs));
    ASSERT_TRUE(sway_->typeKey());
    EXPECT_EQ(show.waitExit(kEndMs), 0);
}

// A headless sway 1.7 keeps an output until it ends. A sway nested in it loses one when
// the host closes the window that output is.
TEST_F(WaylandTest, AnOutputThatGoesTakesItsWindowAndTheShowGoesOn)
{
    Sway nested(Sway::NestedIn{*sway_});
    ASSERT_TRUE(nested.ready()) << nested.error();
    writeSettings("UseBkBmp=0\n");
    ChildProcess show({program_, "/s"}, "");
    // The outputs of the show's views, full screen or not, in name order.
    auto showsOn = [&] {
        std::vector<std::string> outputs;
        for (const SwayView& view : nested.views())
            if (view.pid == show.pid())
                outputs.push_back(view.output + (view.fullscreen ? "" : " (not full screen)"));
        std::ranges::sort(outputs);
        return outputs;
    };
    ASSERT_TRUE(waitFor([&] { return showsOn() == std::vector<std::string>{"WL-1", "WL-2"}; }, kStartMs))
        << testing::PrintToString(showsOn()) << "\n" << show.errorOutput();

    ASSERT_TRUE(sway_->command("[title=\"wlroots - WL-2\"] kill"));
    ASSERT_TRUE(waitFor([&] { return nested.outputs() == std::vector<std::string>{"WL-1"}; }, kStartMs));
    EXPECT_TRUE(waitFor([&] { return showsOn() == std::vector<std::string>{"WL-1"}; }, kStartMs))
        << testing::PrintToString(showsOn());
    ASSERT_TRUE(show.running()) << show.errorOutput();
    ASSERT_TRUE(nested.typeKey());
    EXPECT_EQ(show.waitExit(kEndMs), 0) << show.errorOutput();
}

TEST_F(WaylandTest, IdleWatchStartsTheShowAfterEachIdleTime)
{
    writeSettings("UseBkBmp=0\n");
    ChildProcess watch({program_, "--idle", "--idle-after", "0.05"}, "");
    int first = 0;
    ASSERT_TRUE(waitFor([&] { return (first = showOnBothOutputs(watch.pid())) != 0; }, kStartMs))
        << watch.errorOutput();
    EXPECT_TRUE(waitFor([&] { return showsChecker(kOutputs[1]); }, kStartMs));

    ASSERT_TRUE(sway_->typeKey());
    ASSERT_TRUE(waitFor([&] { return viewsOf(first).empty(); }, kEndMs));
    int second = 0;
    EXPECT_TRUE(waitFor([&] { return (second = showOnBothOutputs(watch.pid())) != 0; }, kStartMs))
        << watch.errorOutput();
    EXPECT_NE(second, first);
    EXPECT_TRUE(watch.running());
}

TEST_F(WaylandTest, NoShowWhileAnInhibitorHolds)
{
    writeSettings("UseBkBmp=0\n");
    ChildProcess window({VISTREL_TEST_WINDOW}, "");
    ASSERT_TRUE(waitFor([&] { return !viewsOf(window.pid()).empty(); }, kStartMs)) << window.errorOutput();
    const std::string id = fs::path(VISTREL_TEST_WINDOW).filename().string();
    ASSERT_TRUE(sway_->command("[app_id=" + id + "] inhibit_idle open"));

    ChildProcess watch({program_, "--idle", "--idle-after", "0.05"}, "");
    // Twice the idle time and more: nothing comes.
    EXPECT_FALSE(waitFor([&] { return showOnBothOutputs(watch.pid()) != 0; }, 9000));
    EXPECT_TRUE(watch.running()) << watch.errorOutput();

    // Without the inhibitor the next idle time starts it: the watch was waiting.
    ASSERT_TRUE(sway_->command("[app_id=" + id + "] inhibit_idle none"));
    EXPECT_TRUE(waitFor([&] { return showOnBothOutputs(watch.pid()) != 0; }, kStartMs)) << watch.errorOutput();
}

} // namespace
} // namespace vistrel::test
