// The idle watch in a GNOME session: headless mutter's org.gnome.Mutter.IdleMonitor starts
// the show, whose window is full screen on the virtual monitor; a locked session, GNOME's
// screen shield and an idle inhibitor keep it away, and locking ends a running show.
#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/Gnome.h"
#include "tests/e2e/Pictures.h"
#include "tests/e2e/Processes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace vistrel::test {
namespace {

namespace fs = std::filesystem;

constexpr int kStartMs = 20000;
constexpr int kEndMs = 10000;
// Qt's own account of the show's window, as the compositor configured it.
constexpr const char* kFullScreenWindow =
    "configure event: QSize(1920, 1080) QFlags<Qt::WindowState>(WindowFullScreen";

class GnomeTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "mutter runs here as the user nobody: run as root";
        gnome_ = std::make_unique<Gnome>();
        ASSERT_TRUE(gnome_->ready()) << gnome_->error();
        // Files the user nobody reads: a bundle beside its watcher and settings.
        char pattern[] = "/tmp/vistrel-gnome-test-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        dir_ = pattern;
        chmod(dir_.c_str(), 0755);
        program_ = (dir_ / "vistrel").string();
        const std::string slide = (dir_ / "slide.jpg").string();
        ASSERT_TRUE(MakePicture(slide, "xc:blue", 64, 48));
        ASSERT_EQ(runTool({VISTREL_PACK, "-o", program_, "--program", VISTREL_PROGRAM, "--title", "E2E",
                           "--background", slide, slide}),
                  0);
        fs::copy_file(VISTREL_IDLE_WATCHER, dir_ / "vistrel-idle");
        std::ofstream(dir_ / "vistrel.ini") << "[Setup]\nUseBkBmp=0\nTxTimer=600000\n";
        fs::permissions(dir_ / "vistrel.ini", fs::perms::others_read, fs::perm_options::add);
    }
    void TearDown() override
    {
        watch_.reset();
        gnome_.reset();
        if (!dir_.empty())
            fs::remove_all(dir_);
    }

    void startWatch()
    {
        watch_ = std::make_unique<ChildProcess>(
            Gnome::asNobody({"env", "QT_LOGGING_RULES=qt.qpa.wayland=true", program_, "--idle", "--idle-after",
                             "0.05"}),
            "");
    }
    // The watch itself runs the program for a moment, before it becomes vistrel-idle.
    bool showRuns() const
    {
        const std::vector<int> running = ProcessesOf(program_);
        return std::ranges::any_of(running, [&](int pid) { return !watch_ || pid != watch_->pid(); });
    }
    bool said(const std::string& text) const { return watch_->errorOutput().find(text) != std::string::npos; }

    std::unique_ptr<Gnome> gnome_;
    fs::path dir_;
    std::string program_;
    std::unique_ptr<ChildProcess> watch_;
};

TEST_F(GnomeTest, IdleMonitorStartsTheShowFullScreenAndLockingEndsIt)
{
    startWatch();
    ASSERT_TRUE(waitFor([&] { return showRuns(); }, kStartMs)) << watch_->errorOutput();
    EXPECT_TRUE(said("watching org.gnome.Mutter.IdleMonitor")) << watch_->errorOutput();
    EXPECT_TRUE(waitFor([&] { return said(kFullScreenWindow); }, kStartMs)) << watch_->errorOutput();

    gnome_->setLockedHint(true);
    EXPECT_TRUE(waitFor([&] { return !showRuns(); }, kEndMs));
    // Locked, the next idle time starts nothing.
    ASSERT_TRUE(gnome_->resetIdleTime());
    EXPECT_TRUE(waitFor([&] { return said("the session is locked"); }, kStartMs)) << watch_->errorOutput();
    EXPECT_FALSE(showRuns());

    gnome_->setLockedHint(false);
    ASSERT_TRUE(gnome_->resetIdleTime());
    EXPECT_TRUE(waitFor([&] { return showRuns(); }, kStartMs)) << watch_->errorOutput();
    EXPECT_TRUE(watch_->running());
}

TEST_F(GnomeTest, AnInhibitorOrTheScreenShieldKeepsTheShowAway)
{
    const struct {
        const char* name;
        void (Gnome::*set)(bool) const;
        const char* said;
    } cases[] = {
        {"idle inhibited", &Gnome::setInhibited, "something inhibits idle"},
        {"screen shield up", &Gnome::setShieldActive, "the session is locked"},
    };
    for (const auto& c : cases) {
        ((*gnome_).*c.set)(true);
        ASSERT_TRUE(gnome_->resetIdleTime());
        startWatch();
        EXPECT_TRUE(waitFor([&] { return said(c.said); }, kStartMs)) << c.name << ": " << watch_->errorOutput();
        EXPECT_FALSE(showRuns()) << c.name;

        ((*gnome_).*c.set)(false);
        ASSERT_TRUE(gnome_->resetIdleTime());
        EXPECT_TRUE(waitFor([&] { return showRuns(); }, kStartMs)) << c.name << ": " << watch_->errorOutput();
        watch_.reset();
        EXPECT_TRUE(waitFor([&] { return !showRuns(); }, kEndMs)) << c.name;
    }
}

} // namespace
} // namespace vistrel::test
