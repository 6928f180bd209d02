// The show as a screen-saver host runs it: drawing into a window the host (this test)
// made, with --window-id or --root and $XSCREENSAVER_WINDOW, leaving input, grabs and
// the window's fate to the host.
#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/Pictures.h"
#include "tests/e2e/XServer.h"

// GoogleTest before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace vistrel::test {
namespace {

namespace fs = std::filesystem;

constexpr int kStartMs = 15000;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kGreen = 0x00FF00; // BkColor 65280
constexpr std::uint32_t kGrey = 0x808080;  // the host window's own background

// The slide the tests show, fitted (AutoSize) over green, in one quick transition.
constexpr const char* kShowSettings =
    "UseBkBmp=0\nAutoSize=1\nBkColor=65280\nTxStep=100\nTxDelay=10\nTxTimer=600000\n";

int recordedError = 0;

int recordError(Display*, XErrorEvent* error)
{
    recordedError = error->error_code;
    return 0;
}

// The host's side: a connection of its own and the window it gives the show.
class HostSide {
public:
    explicit HostSide(const std::string& display) : display_(XOpenDisplay(display.c_str()))
    {
        if (!display_)
            throw std::runtime_error("cannot connect to " + display);
    }
    ~HostSide() { XCloseDisplay(display_); }

    Window createWindow(int width, int height)
    {
        const Window w = XCreateSimpleWindow(display_, root(), 0, 0, unsigned(width), unsigned(height), 0, 0, kGrey);
        XMapWindow(display_, w);
        XSync(display_, False);
        return w;
    }
    void resize(Window w, int width, int height)
    {
        XResizeWindow(display_, w, unsigned(width), unsigned(height));
        XSync(display_, False);
    }
    void setMapped(Window w, bool mapped)
    {
        mapped ? XMapWindow(display_, w) : XUnmapWindow(display_, w);
        XSync(display_, False);
    }
    void destroy(Window w)
    {
        XDestroyWindow(display_, w);
        XSync(display_, False);
    }

    std::set<Window> topLevelWindows() const
    {
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        std::set<Window> windows;
        if (XQueryTree(display_, root(), &rootReturn, &parent, &children, &count)) {
            windows.insert(children, children + count);
            XFree(children);
        }
        return windows;
    }

    // The X error code a request of this connection got, 0 for none.
    template <typename Request>
    int errorOf(Request request)
    {
        XSync(display_, False);
        recordedError = 0;
        const auto previous = XSetErrorHandler(recordError);
        request();
        XSync(display_, False);
        XSetErrorHandler(previous);
        return recordedError;
    }

    // What the host may do once the show runs, when the show took nothing of it: grab the
    // keyboard and the pointer, and select button presses on its own window (which only
    // one client may).
    void expectInputLeftToTheHost(Window w)
    {
        EXPECT_EQ(XGrabKeyboard(display_, root(), False, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess);
        EXPECT_EQ(XGrabPointer(display_, root(), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                               CurrentTime),
                  GrabSuccess);
        XUngrabPointer(display_, CurrentTime);
        XUngrabKeyboard(display_, CurrentTime);
        EXPECT_EQ(errorOf([&] { XSelectInput(display_, w, ButtonPressMask); }), 0)
            << "another client selects button presses on the host's window";
        XSelectInput(display_, w, NoEventMask);
        XSync(display_, False);
    }

private:
    Window root() const { return DefaultRootWindow(display_); }

    Display* display_;
};

class HostedTest : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("vistrel-e2e-hosted-" + std::to_string(getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // A bundle of one 320 x 240 slide, red on its left half and blue on its right, with
    // its settings file beside it.
    std::string makeBundle(const std::string& settings)
    {
        const std::string slide = path("slide.jpg");
        EXPECT_EQ(runTool({"convert", "-size", "320x240", "xc:red", "-fill", "blue", "-draw",
                           "rectangle 160,0 319,239", "-quality", "95", slide}),
                  0);
        const std::string bundle = path("show.scr");
        EXPECT_EQ(runTool({VISTREL_PACK, "-o", bundle, "--program", VISTREL_PROGRAM, slide}), 0);
        std::ofstream(path("show.ini")) << "[Setup]\n" << settings;
        return bundle;
    }

    // Whether row `y` of the window shows, at each x given, the colour given.
    bool rowShows(Window w, int y, const std::vector<std::pair<int, std::uint32_t>>& expected) const
    {
        return std::all_of(expected.begin(), expected.end(), [&](const auto& point) {
            const std::vector<std::uint32_t> pixel = x_.grab(w, point.first, y, 1, 1);
            return !pixel.empty() && NearColour(pixel[0], point.second, 40);
        });
    }

    // Waits until the 400 x 300 window shows the slide fitted to all of it.
    bool showsSlideFilling400x300(Window w, ChildProcess& show) const
    {
        return waitFor([&] { return rowShows(w, 150, {{40, kRed}, {360, kBlue}}) || !show.running(); }, kStartMs) &&
               show.running();
    }

    XServer x_{800, 600};
    HostSide host_{x_.name()};
    fs::path dir_;
};

std::string hex(Window w)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", w);
    return text;
}

TEST_F(HostedTest, WindowIdInHexOrDecimalIsDrawnIntoWithoutAWindowOfItsOwnAndInputDoesNotEndIt)
{
    const std::string bundle = makeBundle(kShowSettings);
    for (const bool decimal : {false, true}) {
        SCOPED_TRACE(decimal ? "decimal" : "hexadecimal");
        const Window w = host_.createWindow(400, 300);
        const std::set<Window> before = host_.topLevelWindows();
        ChildProcess show({bundle, "--window-id", decimal ? std::to_string(w) : hex(w)}, x_.name());
        ASSERT_TRUE(showsSlideFilling400x300(w, show)) << show.errorOutput();
        EXPECT_EQ(host_.topLevelWindows(), before);
        host_.expectInputLeftToTheHost(w);
        runTool({"xdotool", "mousemove", "200", "150", "key", "a", "click", "1", "mousemove", "10", "10", "key",
                 "Escape"},
                x_.name());
        EXPECT_FALSE(show.waitExit(700)) << "input ended the hosted show";
        host_.destroy(w);
    }
}

TEST_F(HostedTest, SigtermEndsItWithinASecondWhileAFrameWaitsFiveSeconds)
{
    // 100 frames 5 s apart: the first frame comes at once, then the worker sleeps. Style 1
    // (in turn from 0) leaves the middle as it is at 1 %; a random style might not.
    const std::string bundle = makeBundle("UseBkBmp=0\nAutoSize=1\nBkColor=65280\nTxStep=1\nTxDelay=5000\nTxTimer=1\n"
                                          "TxRandomStyle=0\nTxTurnStyle=1\nTxStyle=0\n");
    const Window w = host_.createWindow(400, 300);
    ChildProcess show({bundle, "-window-id", std::to_string(w)}, x_.name());
    ASSERT_TRUE(waitFor([&] { return rowShows(w, 150, {{200, kGreen}}) || !show.running(); }, kStartMs) &&
                show.running())
        << show.errorOutput();
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // into the worker's sleep
    kill(show.pid(), SIGTERM);
    EXPECT_EQ(show.waitExit(1000), 0);
}

// Whether a thread of process `pid` runs at the lowest priority (nice 19), as the show's
// decode of the next picture does and nothing else of it.
bool decodeThreadRunning(int pid)
{
    std::error_code error;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream in(task.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(in)), {});
        // After the name in parentheses: state, then fields 4 .. 19; the 19th is nice.
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string field;
        for (int i = 3; i <= 19 && fields >> field; ++i)
            if (i == 19 && field == "19")
                return true;
    }
    return false;
}

TEST_F(HostedTest, SigtermEndsItWhileTheNextPictureDecodesWithoutWaitingForIt)
{
    // A small first slide, then a large photo-like one that the show decodes on a thread
    // of its own at the lowest priority; with no pause, it comes as soon as it decodes.
    const std::string slide = path("slide.jpg"), large = path("large.jpg");
    ASSERT_EQ(runTool({"convert", "-size", "320x240", "xc:red", "-fill", "blue", "-draw", "rectangle 160,0 319,239",
                       "-quality", "95", slide}),
              0);
    ASSERT_EQ(runTool({"convert", "-size", "600x450", "xc:", "+noise", "Random", "-write", "mpr:noise", "+delete",
                       "-size", "3200x2400", "tile:mpr:noise", "-interlace", "JPEG", "-quality", "92", large}),
              0);
    const std::string bundle = path("show.scr");
    ASSERT_EQ(runTool({VISTREL_PACK, "-o", bundle, "--program", VISTREL_PROGRAM, slide, large}), 0);
    std::ofstream(path("show.ini")) << "[Setup]\nUseBkBmp=0\nAutoSize=1\nBkColor=65280\nTxStep=100\nTxDelay=10\nTxTimer=1\n";
    using Clock = std::chrono::steady_clock;
    auto msSince = [](Clock::time_point start) {
        return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    };
    auto firstSlideShown = [&](Window w) { return rowShows(w, 150, {{40, kRed}, {360, kBlue}}); };

    // How long the large slide takes to decode here: from the first slide on the screen
    // to the large one.
    int decodeMs = 0;
    {
        const Window w = host_.createWindow(400, 300);
        ChildProcess show({bundle, "--window-id", std::to_string(w)}, x_.name());
        ASSERT_TRUE(showsSlideFilling400x300(w, show)) << show.errorOutput();
        const Clock::time_point shown = Clock::now();
        ASSERT_TRUE(waitFor([&] { return !firstSlideShown(w) || !show.running(); }, 120000) && show.running())
            << show.errorOutput();
        decodeMs = msSince(shown);
        host_.destroy(w);
    }

    // Ended the same way while that decode runs: the show ends in a fraction of it.
    const Window w = host_.createWindow(400, 300);
    ChildProcess show({bundle, "--window-id", std::to_string(w)}, x_.name());
    ASSERT_TRUE(showsSlideFilling400x300(w, show)) << show.errorOutput();
    ASSERT_TRUE(decodeThreadRunning(show.pid())) << "the large slide is not decoding";
    kill(show.pid(), SIGTERM);
    const Clock::time_point stopped = Clock::now();
    EXPECT_EQ(show.waitExit(std::min(1000, decodeMs / 2)), 0)
        << "still running " << msSince(stopped) << " ms after SIGTERM; the decode takes " << decodeMs << " ms";
    EXPECT_TRUE(firstSlideShown(w)) << "the large slide had decoded before the end";
}

TEST_F(HostedTest, ResizedWindowShowsTheSlideFittedToItsNewSize)
{
    const std::string bundle = makeBundle(kShowSettings);
    const Window w = host_.createWindow(400, 300);
    ChildProcess show({bundle, "--window-id", hex(w)}, x_.name());
    ASSERT_TRUE(showsSlideFilling400x300(w, show)) << show.errorOutput();
    // 600 x 300: the slide fits 400 x 300 in the middle, the background on each side.
    host_.resize(w, 600, 300);
    EXPECT_TRUE(waitFor(
        [&] { return rowShows(w, 150, {{50, kGreen}, {140, kRed}, {460, kBlue}, {550, kGreen}}); }, kStartMs));
    // 300 x 450: 300 x 225 in the middle, the background above and below.
    host_.resize(w, 300, 450);
    EXPECT_TRUE(waitFor([&] { return rowShows(w, 50, {{150, kGreen}}) && rowShows(w, 225, {{40, kRed}, {260, kBlue}}); },
                        kStartMs));
    // The smallest a host's preview gives: the slide fills it.
    host_.resize(w, 200, 150);
    EXPECT_TRUE(waitFor([&] { return rowShows(w, 75, {{30, kRed}, {170, kBlue}}); }, kStartMs));
    EXPECT_TRUE(show.running()) << show.errorOutput();
}

TEST_F(HostedTest, RemappedWindowIsDrawnAgainAndDestroyingItEndsTheShow)
{
    const std::string bundle = makeBundle(kShowSettings);
    const Window w = host_.createWindow(400, 300);
    ChildProcess show({bundle, "--window-id", hex(w)}, x_.name());
    ASSERT_TRUE(showsSlideFilling400x300(w, show)) << show.errorOutput();
    // Mapped again, the window comes back in its own grey until the show paints it.
    host_.setMapped(w, false);
    host_.setMapped(w, true);
    EXPECT_TRUE(showsSlideFilling400x300(w, show)) << show.errorOutput();
    host_.destroy(w);
    EXPECT_EQ(show.waitExit(5000), 0) << show.errorOutput();
}

TEST_F(HostedTest, RootDrawsIntoTheWindowOfXscreensaverWindowOnly)
{
    const std::string bundle = makeBundle(kShowSettings);
    const Window w = host_.createWindow(400, 300);
    setenv("XSCREENSAVER_WINDOW", hex(w).c_str(), 1);
    ChildProcess show({bundle, "--root"}, x_.name());
    unsetenv("XSCREENSAVER_WINDOW");
    ASSERT_TRUE(showsSlideFilling400x300(w, show)) << show.errorOutput();
    EXPECT_EQ(x_.grab(0, 600, 450, 1, 1), std::vector<std::uint32_t>{0xFFFFFF}) << "the root was drawn on";
}

TEST_F(HostedTest, MissingWindowIsOneLineNamingItAndExitStatus1)
{
    const std::string bundle = makeBundle(kShowSettings);
    ChildProcess show({bundle, "--window-id", "0x1fffff0"}, x_.name());
    EXPECT_EQ(show.waitExit(kStartMs), 1);
    const std::string error = show.errorOutput();
    EXPECT_NE(error.find("0x1fffff0"), std::string::npos) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
}

} // namespace
} // namespace vistrel::test
