// The show on two monitors of different sizes side by side (Xorg's dummy driver): a
// picture of its own on each, fitted to it, each over its own part of the desktop, and
// the end of both on input at either.
#include "tests/common/TestFiles.h"
#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/DamagedBundle.h"
#include "tests/e2e/MessageBox.h"
#include "tests/e2e/Pictures.h"
#include "tests/e2e/XServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vistrel::test {
namespace {

namespace fs = std::filesystem;

constexpr int kStartMs = 15000;
constexpr int kEndMs = 10000;
constexpr std::uint32_t kRed = 0xFF0000, kWhite = 0xFFFFFF;
// The two slides, alike in size (4:3) and told apart by their colour.
constexpr int kSlideW = 400, kSlideH = 300;
constexpr std::uint32_t kBlue = 0x2040C0, kYellow = 0xC0C020;

class MonitorsTest : public testing::Test {
protected:
    explicit MonitorsTest(const std::vector<Monitor>& sizes = {{1920, 1080}, {1280, 1024}}) : x_(sizes) {}

    std::string path(const std::string& name) const { return dir_.file(name); }

    // A bundle with the settings `settings` of slides in the colours `colours` (by default
    // the blue and the yellow one) and the sizes `sizes` (by default kSlideW x kSlideH),
    // the files slide1.jpg, slide2.jpg, ...
    std::string makeBundle(const std::string& settings, const std::vector<std::string>& colours = {"#2040C0", "#C0C020"},
                           const std::vector<std::pair<int, int>>& sizes = {})
    {
        EXPECT_TRUE(MakePicture(path("bg.jpg"), "xc:green", 64, 48));
        const std::string bundle = path("show.scr");
        std::vector<std::string> pack{VISTREL_PACK, "-o", bundle, "--program", VISTREL_PROGRAM, "--title", "E2E",
                                      "--background", path("bg.jpg")};
        for (std::size_t i = 0; i < colours.size(); ++i) {
            pack.push_back(path("slide" + std::to_string(i + 1) + ".jpg"));
            const auto [w, h] = i < sizes.size() ? sizes[i] : std::pair{kSlideW, kSlideH};
            EXPECT_TRUE(MakePicture(pack.back(), "xc:" + colours[i], w, h));
        }
        EXPECT_EQ(runTool(pack), 0);
        std::ofstream(path("show.ini")) << "[Setup]\n" << settings;
        return bundle;
    }

    // The pixel at (x, y) of monitor `m`.
    std::uint32_t pixel(const Monitor& m, int x, int y) const { return x_.grab(0, m.left + x, m.top + y, 1, 1).at(0); }

    static std::uint32_t slideColour(std::uint32_t c)
    {
        return NearColour(c, kBlue) ? kBlue : NearColour(c, kYellow) ? kYellow : 0;
    }

    // The slide's colour when the monitor shows one slide of slideW x slideH fitted to it,
    // its aspect kept and the rest red: the slide's colour just inside each edge of the
    // fitted area and red just outside it. Otherwise 0.
    std::uint32_t fittedSlide(const Monitor& m, int slideW = kSlideW, int slideH = kSlideH) const
    {
        const bool wide = m.width * slideH > m.height * slideW;
        const int w = wide ? slideW * m.height / slideH : m.width;
        const int h = wide ? m.height : slideH * m.width / slideW;
        const int left = (m.width - w) / 2, top = (m.height - h) / 2;
        const std::uint32_t colour = slideColour(pixel(m, m.width / 2, m.height / 2));
        const struct {
            int x, y;
            bool outside;
        } probes[] = {
            {left + 4, m.height / 2, false}, {left + w - 5, m.height / 2, false},
            {m.width / 2, top + 4, false},   {m.width / 2, top + h - 5, false},
            {left - 5, m.height / 2, true},  {left + w + 4, m.height / 2, true},
            {m.width / 2, top - 5, true},    {m.width / 2, top + h + 4, true},
        };
        for (const auto& p : probes) {
            const bool onMonitor = p.x >= 0 && p.y >= 0 && p.x < m.width && p.y < m.height;
            if (onMonitor && !NearColour(pixel(m, p.x, p.y), p.outside ? kRed : colour))
                return 0;
        }
        return colour;
    }

    void xdotool(const std::vector<std::string>& args) const
    {
        std::vector<std::string> argv{"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        ASSERT_EQ(runTool(argv, x_.name()), 0);
    }

    XServer x_;
    test::TempDir dir_;
};

TEST_F(MonitorsTest, EachMonitorShowsASlideOfItsOwnFittedToItAndInputOnEitherEndsBoth)
{
    const std::string bundle = makeBundle("UseBkBmp=0\nBkColor=255\nAutoSize=1\nTxStep=25\nTxDelay=10\nTxTimer=600000\n");
    const Monitor& first = x_.monitors().at(0);
    const Monitor& second = x_.monitors().at(1);
    // The pointer rests on the second monitor before each show starts, so a click there
    // comes without a movement.
    xdotool({"mousemove", std::to_string(second.left + second.width / 2), std::to_string(second.height / 2)});
    const struct {
        const char* what;
        std::vector<std::string> input;
    } cases[] = {
        {"a key", {"key", "a"}},
        {"a click on the second monitor", {"click", "1"}},
    };
    for (const auto& c : cases) {
        ChildProcess show({bundle, "/s"}, x_.name());
        std::uint32_t onFirst = 0, onSecond = 0;
        waitFor([&] {
            onFirst = fittedSlide(first);
            onSecond = fittedSlide(second);
            return (onFirst && onSecond && onFirst != onSecond) || !show.running();
        }, kStartMs);
        ASSERT_TRUE(show.running()) << c.what << ": " << show.errorOutput();
        EXPECT_NE(onFirst, 0u) << c.what << ": no slide fitted to the 1920 x 1080 monitor";
        EXPECT_NE(onSecond, 0u) << c.what << ": no slide fitted to the 1280 x 1024 monitor";
        EXPECT_NE(onFirst, onSecond) << c.what << ": both monitors show the same slide";

        xdotool(c.input);
        EXPECT_EQ(show.waitExit(kEndMs), 0) << c.what;
    }
}

TEST_F(MonitorsTest, WithTheSamePictureBothMonitorsShowEachSlideTogether)
{
    const std::string bundle =
        makeBundle("SamePicture=1\nUseBkBmp=0\nBkColor=255\nAutoSize=1\nTxStep=25\nTxDelay=10\nTxTimer=1500\n");
    const Monitor& first = x_.monitors().at(0);
    const Monitor& second = x_.monitors().at(1);
    ChildProcess show({bundle, "/s"}, x_.name());
    // The blue slide on both, then the yellow one on both, then the blue one again; never
    // a slide on one beside another on the other.
    for (const std::uint32_t slide : {kBlue, kYellow, kBlue}) {
        std::uint32_t onFirst = 0, onSecond = 0;
        bool apart = false;
        waitFor([&] {
            onFirst = fittedSlide(first);
            onSecond = fittedSlide(second);
            apart = apart || (onFirst && onSecond && onFirst != onSecond);
            return (onFirst == slide && onSecond == slide) || apart || !show.running();
        }, kStartMs);
        ASSERT_TRUE(show.running()) << show.errorOutput();
        EXPECT_FALSE(apart) << std::hex << onFirst << " beside " << onSecond;
        EXPECT_EQ(onFirst, slide) << std::hex << onFirst;
        EXPECT_EQ(onSecond, slide) << std::hex << onSecond;
    }
    xdotool({"key", "a"});
    EXPECT_EQ(show.waitExit(kEndMs), 0);
}

// A portrait monitor (the primary one) beside a landscape one.
class PortraitMonitorTest : public MonitorsTest {
protected:
    PortraitMonitorTest() : MonitorsTest({{600, 800}, {800, 600}}) {}
};

TEST_F(PortraitMonitorTest, ThePortraitSlideGoesToThePortraitMonitorThoughTheLandscapeOneComesFirst)
{
    const std::string bundle =
        makeBundle("UseBkBmp=0\nBkColor=255\nAutoSize=1\nTxStep=25\nTxDelay=10\nTxTimer=600000\n",
                   {"#2040C0", "#C0C020"}, {{kSlideW, kSlideH}, {kSlideH, kSlideW}});
    const Monitor& portrait = x_.monitors().at(0);
    const Monitor& landscape = x_.monitors().at(1);
    ChildProcess show({bundle, "/s"}, x_.name());
    std::uint32_t onPortrait = 0, onLandscape = 0;
    waitFor([&] {
        onPortrait = fittedSlide(portrait, kSlideH, kSlideW);
        onLandscape = fittedSlide(landscape);
        return (onPortrait && onLandscape) || !show.running();
    }, kStartMs);
    ASSERT_TRUE(show.running()) << show.errorOutput();
    EXPECT_EQ(onPortrait, kYellow) << "the yellow portrait slide, fitted";
    EXPECT_EQ(onLandscape, kBlue) << "the blue landscape slide, fitted";
    xdotool({"key", "a"});
    EXPECT_EQ(show.waitExit(kEndMs), 0);
}

TEST_F(MonitorsTest, EachMonitorsBackgroundIsItsOwnPartOfTheDesktop)
{
    // A window of its own colour in the top left corner of each monitor, on the white root.
    const std::uint32_t corner[] = {0x3366CC, 0xCC6633};
    std::vector<WindowId> windows;
    for (std::size_t i = 0; i < 2; ++i) {
        const Monitor& m = x_.monitors().at(i);
        windows.push_back(x_.createWindow(m.left, m.top, 100, 80, corner[i]));
    }
    const std::string bundle = makeBundle("TxStep=50\nTxDelay=10\nTxTimer=600000\n");

    ChildProcess show({bundle, "/s"}, x_.name());
    auto eachOverItsDesktop = [&] {
        for (std::size_t i = 0; i < 2; ++i) {
            const Monitor& m = x_.monitors().at(i);
            if (pixel(m, 10, 10) != corner[i] || pixel(m, m.width - 10, m.height - 10) != kWhite ||
                !slideColour(pixel(m, m.width / 2, m.height / 2)))
                return false;
        }
        return true;
    };
    ASSERT_TRUE(waitFor([&] { return eachOverItsDesktop() || !show.running(); }, kStartMs) && show.running())
        << show.errorOutput();
    // What shows is the show's own copy: removing the windows beneath changes nothing.
    for (WindowId window : windows)
        x_.destroyWindow(window);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (std::size_t i = 0; i < 2; ++i) {
        const Monitor& m = x_.monitors().at(i);
        EXPECT_EQ(pixel(m, 10, 10), corner[i]) << "monitor " << i;
        EXPECT_EQ(pixel(m, m.width - 10, m.height - 10), kWhite) << "monitor " << i;
    }
}

TEST_F(MonitorsTest, ProgramWithoutArchiveSaysSoOnceAndStillCoversBothMonitorsUntilAKey)
{
    ChildProcess show({VISTREL_PROGRAM, "/s"}, x_.name());
    const std::string text = "no picture archive is attached";
    auto told = [&] {
        const std::string errors = show.errorOutput();
        int count = 0;
        for (std::size_t at = errors.find(text); at != std::string::npos; at = errors.find(text, at + 1))
            ++count;
        return count;
    };
    ASSERT_TRUE(waitFor([&] { return told() > 0 || !show.running(); }, kStartMs)) << show.errorOutput();
    // The windows open anyway, each over its whole monitor in the designed black, the
    // box in the middle of the first.
    EXPECT_TRUE(waitFor([&] {
        for (const Monitor& m : x_.monitors())
            if (pixel(m, 1, 1) != 0 || pixel(m, m.width - 2, m.height - 2) != 0)
                return false;
        return true;
    }, kStartMs));
    ASSERT_TRUE(show.running()) << show.errorOutput();
    EXPECT_EQ(told(), 1) << show.errorOutput();
    xdotool({"key", "a"});
    EXPECT_EQ(show.waitExit(kEndMs), 0);
}

TEST_F(MonitorsTest, AFailureDuringTheShowIsReportedAboveTheShowsOfBothMonitorsUnderAWindowManager)
{
    ChildProcess openbox({"openbox"}, x_.name());
    ASSERT_TRUE(WaitForWindowManager(x_.name(), kStartMs)) << openbox.errorOutput();
    // The blue and the green slide go to the monitors as the show starts; the third one,
    // damaged after packing, comes next, once a first transition has ended.
    constexpr std::uint32_t kGreen = 0x20C040;
    const std::string bundle = makeBundle("UseBkBmp=0\nBkColor=255\nAutoSize=1\nTxStep=100\nTxDelay=10\nTxTimer=600000\n",
                                          {"#2040C0", "#20C040", "#C0C020"});
    ASSERT_TRUE(DamagePackedPicture(bundle, path("slide3.jpg")));

    ChildProcess show({bundle, "/s"}, x_.name());
    const Monitor& smaller = x_.monitors().at(1);
    auto box = [&] { return FindMessageBox("E2E", x_.name(), smaller.width, smaller.height); };
    std::optional<MessageBoxWindow> shown;
    ASSERT_TRUE(waitFor([&] { return (shown = box()) || !show.running(); }, kStartMs)) << show.errorOutput();
    ASSERT_TRUE(show.running()) << show.errorOutput();
    EXPECT_NE(show.errorOutput().find("picture 3 "), std::string::npos) << show.errorOutput();
    // Both shows are up (red beside their slides), and the box is above them: where it
    // is, the user sees the box rather than a slide.
    auto showsUp = [&] {
        for (const Monitor& m : x_.monitors())
            if (!NearColour(pixel(m, 5, 5), kRed))
                return false;
        return true;
    };
    int covered = 0, total = 0;
    EXPECT_TRUE(waitFor([&] {
        covered = total = 0;
        for (std::uint32_t p : x_.grab(0, shown->x, shown->y, shown->w, shown->h)) {
            covered += NearColour(p, kBlue) || NearColour(p, kGreen) || NearColour(p, kRed);
            ++total;
        }
        return showsUp() && covered < total / 2;
    }, 3000)) << covered << " of " << total << " pixels of the box show the shows";

    // The box holds neither show up.
    EXPECT_TRUE(waitFor([&] { return showsUp() && box(); }, kStartMs));
    xdotool({"key", "a"});
    EXPECT_EQ(show.waitExit(kEndMs), 0);
    const std::string errors = show.errorOutput();
    EXPECT_EQ(errors.find("picture 3 "), errors.rfind("picture 3 ")) << "reported once: " << errors;
}

} // namespace
} // namespace vistrel::test
