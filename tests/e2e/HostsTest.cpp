// The saver run by the screen-saver hosts of Debian on a virtual X server, as a user
// meets it: XScreenSaver (as an unprivileged user), xsecurelock and MATE's saver each
// start it, show the bundle's pictures, and end it within a second.
#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/Pictures.h"
#include "tests/e2e/PrivateMounts.h"
#include "tests/e2e/Processes.h"
#include "tests/e2e/WindowOwners.h"
#include "tests/e2e/XServer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>

namespace vistrel::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kScreenW = 800;
constexpr int kScreenH = 600;
// A host and the saver start slowly on a loaded machine; only their end is timed.
constexpr int kStartMs = 60000;
constexpr int kEndLimitMs = 1000;
constexpr std::uint32_t kLeft = 0xE0307F;
constexpr std::uint32_t kRight = 0x30C0E0;
constexpr uid_t kNobody = 65534;
constexpr const char* kHex = "0x[0-9A-Fa-f]+";
constexpr const char* kDecimal = "[0-9]+";

class HostsTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "the hosts run here as root and as the user nobody, and mount folders: run as root";
        // Outside /root and readable by everyone: the user nobody reads the saver here.
        char pattern[] = "/tmp/vistrel-hosts-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        dir_ = pattern;
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    }
    void TearDown() override
    {
        if (!dir_.empty())
            fs::remove_all(dir_);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // A bundle of two screen-size pictures split in two colours, kLeft | kRight and the
    // other way round, so that either one on screen is told from anything a host draws.
    std::string makeBundle(const std::string& name)
    {
        const std::string size = std::to_string(kScreenW / 2) + "x" + std::to_string(kScreenH);
        const auto picture = [&](const std::string& file, std::uint32_t left, std::uint32_t right) {
            EXPECT_EQ(runTool({"convert", "-size", size, "xc:" + colour(left), "xc:" + colour(right), "+append",
                               "-quality", "95", path(file)}),
                      0);
            return path(file);
        };
        EXPECT_EQ(runTool({"convert", "-size", "64x48", "xc:gray", path("bg.jpg")}), 0);
        const std::string bundle = path(name);
        EXPECT_EQ(runTool({VISTREL_PACK, "-o", bundle, "--program", VISTREL_PROGRAM, "--title", "E2E",
                           "--background", path("bg.jpg"), picture("one.jpg", kLeft, kRight),
                           picture("two.jpg", kRight, kLeft)}),
                  0);
        return bundle;
    }

    static std::string colour(std::uint32_t rgb)
    {
        char text[8];
        std::snprintf(text, sizeof text, "#%06X", rgb);
        return text;
    }

    // Whether one of the bundle's pictures covers the screen: each half in its colour,
    // a strip along the middle left out for the JPEG's ringing.
    bool showsPicture() const
    {
        const std::vector<std::uint32_t> screen = x_.grab(0, 0, 0, kScreenW, kScreenH);
        if (screen.empty())
            return false;
        const auto halvesAre = [&](std::uint32_t left, std::uint32_t right) {
            int misses = 0;
            for (int y = 0; y < kScreenH; y += 4)
                for (int x = 0; x < kScreenW; x += 4)
                    if (std::abs(x - kScreenW / 2) > 16)
                        misses += !NearColour(screen[std::size_t(y) * kScreenW + x], x < kScreenW / 2 ? left : right);
            return misses < kScreenW * kScreenH / 16 / 50;
        };
        return halvesAre(kLeft, kRight) || halvesAre(kRight, kLeft);
    }

    // The saver's process once the host has started it and the bundle's pictures cover
    // the screen, or 0. A host coming up may start the saver more than once.
    int waitForPictures(const std::string& program, ChildProcess& host) const
    {
        int pid = 0;
        waitFor([&] {
            const std::vector<int> savers = ProcessesOf(program);
            pid = savers.size() == 1 && showsPicture() ? savers.front() : 0;
            return pid || !host.running();
        }, kStartMs);
        return pid;
    }

    // The host started the saver with `flag` alone and its window in the variable, in the
    // form `window` (a pattern) that the saver must read; the saver draws into that
    // window and shows none of its own.
    void expectHosted(int pid, const std::string& flag, const std::string& window) const
    {
        const std::vector<std::string> args = CommandLineOf(pid);
        ASSERT_EQ(args.size(), 2u);
        EXPECT_EQ(args[1], flag);
        const std::string value = EnvironmentOf(pid, "XSCREENSAVER_WINDOW");
        EXPECT_TRUE(std::regex_match(value, std::regex(window))) << "XSCREENSAVER_WINDOW=" << value;
        EXPECT_EQ(ViewableWindowsOf(x_.name(), pid), std::vector<WindowId>{}) << "the saver shows a window of its own";
    }

    // Milliseconds from `start` until the saver `pid` has ended.
    static long msUntilEnded(int pid, Clock::time_point start)
    {
        waitFor([&] { return !ProcessRuns(pid); }, 10 * kEndLimitMs);
        return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    }

    XServer x_{kScreenW, kScreenH};
    fs::path dir_;
};

// The command run as the user nobody, with its own home folder.
std::vector<std::string> asNobody(const std::string& home, std::vector<std::string> command)
{
    std::vector<std::string> argv{"setpriv", "--reuid=" + std::to_string(kNobody),
                                  "--regid=" + std::to_string(kNobody), "--clear-groups", "--", "env",
                                  "HOME=" + home};
    argv.insert(argv.end(), command.begin(), command.end());
    return argv;
}

TEST_F(HostsTest, XScreenSaverRunsTheRegisteredSaverAsNobodyAndEndsItWithinASecondOfDeactivate)
{
    // The daemon refuses to run savers as root: it and the saver run as nobody, who owns
    // only its home folder. The saver puts itself on the host's empty list of savers.
    const std::string saver = makeBundle("vistrel");
    const std::string home = path("home");
    fs::create_directories(home);
    std::ofstream(home + "/.xscreensaver") << "mode: one\nselected: 0\nlock: False\ntimeout: 1:00:00\n"
                                              "splash: False\nfade: False\nunfade: False\nprograms:\n";
    for (const std::string& file : {home, home + "/.xscreensaver"})
        ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(runTool(asNobody(home, {saver, "--register-xscreensaver"})), 0);

    ChildProcess daemon(asNobody(home, {"xscreensaver", "-no-splash"}), x_.name());
    // The command fails until the daemon is up.
    ASSERT_TRUE(waitFor([&] {
        return runTool(asNobody(home, {"xscreensaver-command", "-activate"}), x_.name()) == 0 || !daemon.running();
    }, kStartMs) && daemon.running()) << daemon.errorOutput();
    const int pid = waitForPictures(saver, daemon);
    ASSERT_NE(pid, 0) << "the bundle's pictures did not show: " << daemon.errorOutput();
    expectHosted(pid, "--root", kHex);

    const auto start = Clock::now();
    ASSERT_EQ(runTool(asNobody(home, {"xscreensaver-command", "-deactivate"}), x_.name()), 0);
    EXPECT_LE(msUntilEnded(pid, start), kEndLimitMs) << daemon.errorOutput();
    EXPECT_TRUE(daemon.running()) << daemon.errorOutput();
}

TEST_F(HostsTest, XSecureLockRunsTheSaverAndItsEndEndsTheSaverWithinASecond)
{
    const std::string saver = makeBundle("vistrel");
    ChildProcess locker({"env", "XSECURELOCK_SAVER=" + saver, "xsecurelock"}, x_.name());
    const int pid = waitForPictures(saver, locker);
    ASSERT_NE(pid, 0) << "the bundle's pictures did not show: " << locker.errorOutput();
    expectHosted(pid, "-root", kDecimal);

    const auto start = Clock::now();
    ASSERT_EQ(kill(locker.pid(), SIGTERM), 0);
    EXPECT_LE(msUntilEnded(pid, start), kEndLimitMs) << locker.errorOutput();
    EXPECT_TRUE(locker.waitExit(10 * kEndLimitMs)) << locker.errorOutput();
    EXPECT_TRUE(ProcessesOf(saver).empty());
}

TEST_F(HostsTest, MateScreensaverRunsTheInstalledThemeAndEndsItOnDeactivate)
{
    // MATE runs theme commands only from fixed system folders: the saver and the theme
    // entry of the package are put there for this test alone, in mounts no other process sees.
    const std::string installed = VISTREL_INSTALLED_SAVER;
    fs::create_directories(path("libexec"));
    makeBundle("libexec/" + fs::path(installed).filename().string());
    fs::create_directories(path("themes"));
    fs::copy_file(VISTREL_MATE_THEME, path("themes/vistrel.desktop"));
    const std::string home = path("home");
    fs::create_directories(home + "/.config/glib-2.0/settings");
    std::ofstream(home + "/.config/glib-2.0/settings/keyfile")
        << "[org/mate/screensaver]\nmode='single'\nthemes=['screensavers-vistrel']\n"
           "lock-enabled=false\nidle-activation-enabled=false\n";
    PrivateMounts mounts;
    const std::vector<std::pair<std::string, std::string>> binds{
        {path("libexec"), fs::path(installed).parent_path()}, {path("themes"), "/usr/share/applications/screensavers"}};
    for (const auto& [source, target] : binds)
        mounts.bind(source, target);
    std::ifstream machineMounts("/proc/1/mountinfo");
    const std::string machine((std::istreambuf_iterator<char>(machineMounts)), {});
    for (const auto& bind : binds)
        ASSERT_EQ(machine.find(" " + bind.second + " "), std::string::npos) << "the machine sees " << bind.second;

    // The session bus lives as long as the host; its address is handed out in a file.
    const std::string busFile = path("bus");
    const std::vector<std::string> session{"env", "HOME=" + home, "GSETTINGS_BACKEND=keyfile",
                                           "XDG_CURRENT_DESKTOP=MATE", "NO_AT_BRIDGE=1"};
    std::vector<std::string> argv = session;
    argv.insert(argv.end(), {"dbus-run-session", "--", "sh", "-c",
                             "echo \"$DBUS_SESSION_BUS_ADDRESS\" > \"$1\"; exec mate-screensaver --no-daemon", "sh",
                             busFile});
    ChildProcess host(argv, x_.name());
    std::string bus;
    ASSERT_TRUE(waitFor([&] {
        std::ifstream in(busFile);
        return std::getline(in, bus) && !bus.empty();
    }, kStartMs)) << host.errorOutput();
    const auto command = [&](const std::string& option) {
        std::vector<std::string> line = session;
        line.insert(line.end(), {"DBUS_SESSION_BUS_ADDRESS=" + bus, "mate-screensaver-command", option});
        return runTool(line, x_.name());
    };

    ASSERT_TRUE(waitFor([&] { return command("--activate") == 0 || !host.running(); }, kStartMs)) << host.errorOutput();
    const int pid = waitForPictures(installed, host);
    ASSERT_NE(pid, 0) << "the bundle's pictures did not show: " << host.errorOutput();
    expectHosted(pid, "--root", kHex);

    const auto start = Clock::now();
    ASSERT_EQ(command("--deactivate"), 0);
    EXPECT_LE(msUntilEnded(pid, start), kEndLimitMs) << host.errorOutput();
}

} // namespace
} // namespace vistrel::test
