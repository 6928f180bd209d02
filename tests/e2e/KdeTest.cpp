// The idle watch under KDE Plasma's compositor, headless (kwin_wayland --virtual with two
// outputs): ext-idle-notify-v1 starts the show, a full-screen window on each output, and
// the show ends with the watch. kwin has no tree to ask and no virtual keyboard for
// wtype: the windows are seen in the show's own account of them (Qt's log and the
// Wayland protocol's), and without input the session never becomes active, so the next
// idle time, which the sway test sees, does not come here.
#include "tests/common/TestFiles.h"
#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/Kwin.h"
#include "tests/e2e/Pictures.h"
#include "tests/e2e/Processes.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

namespace vistrel::test {
namespace {

namespace fs = std::filesystem;

constexpr int kStartMs = 20000;
constexpr int kEndMs = 10000;
// Qt's account of a window the compositor configured full screen at an output's size.
constexpr const char* kFullScreenWindow =
    "configure event: QSize(1280, 720) QFlags<Qt::WindowState>(WindowFullScreen";

TEST(KdeTest, IdleNotifyStartsTheShowFullScreenOnEachOutput)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "kwin runs here as the user nobody: run as root";
    Kwin kwin;
    ASSERT_TRUE(kwin.ready()) << kwin.error();
    TempDir dir;
    const std::string program = dir.file("vistrel");
    ASSERT_TRUE(MakePicture(dir.file("slide.jpg"), "xc:blue", 64, 48));
    ASSERT_EQ(runTool({VISTREL_PACK, "-o", program, "--program", VISTREL_PROGRAM, "--title", "E2E", "--background",
                       dir.file("slide.jpg"), dir.file("slide.jpg")}),
              0);
    fs::copy_file(VISTREL_IDLE_WATCHER, dir.file("vistrel-idle"));
    std::ofstream(dir.file("vistrel.ini")) << "[Setup]\nUseBkBmp=0\nTxTimer=600000\n";

    ChildProcess watch({"env", "QT_LOGGING_RULES=qt.qpa.wayland=true", "WAYLAND_DEBUG=client", program, "--idle",
                        "--idle-after", "0.05"},
                       "");
    // The show: the program run by the watch, which ran it for a moment itself first.
    auto show = [&] {
        for (int pid : ProcessesOf(program))
            if (pid != watch.pid())
                return pid;
        return 0;
    };
    // The outputs the show's surfaces have entered.
    auto outputsEntered = [&] {
        static const std::regex enter(R"(wl_surface@\d+\.enter\(wl_output@(\d+)\))");
        std::set<std::string> outputs;
        const std::string said = watch.errorOutput();
        for (std::sregex_iterator i(said.begin(), said.end(), enter), end; i != end; ++i)
            outputs.insert((*i)[1]);
        return outputs.size();
    };
    int first = 0;
    ASSERT_TRUE(waitFor([&] { return (first = show()) != 0; }, kStartMs)) << watch.errorOutput();
    EXPECT_NE(watch.errorOutput().find("watching ext-idle-notify-v1"), std::string::npos);
    EXPECT_TRUE(waitFor([&] { return outputsEntered() == 2; }, kStartMs));
    EXPECT_NE(watch.errorOutput().find(kFullScreenWindow), std::string::npos);

    // The watch ends, and the show with it.
    kill(watch.pid(), SIGTERM);
    EXPECT_TRUE(watch.waitExit(kEndMs).has_value());
    EXPECT_TRUE(waitFor([&] { return !ProcessRuns(first); }, kEndMs));
}

} // namespace
} // namespace vistrel::test
