/*
 * Brings up a headless compositor in a folder of its own and waits for its Wayland socket. A
 * failed step leaves its reason in error_ and ends the constructor, so ready() has to be checked
 * before a client is started.
 */
#include "tests/e2e/Kwin.h"

#include <cstdlib>
#include <filesystem>

namespace vistrel::test {

namespace fs = std::filesystem;

Kwin::Kwin() : dir_("kwin")
{
    if (!dir_.error().empty()) {
        error_ = dir_.error();
        return;
    }
    const fs::path program = dir_.path() / "kwin_wayland";
    std::error_code failed;
    fs::copy_file("/usr/bin/kwin_wayland", program, failed);
    if (failed) {
        error_ = "no kwin_wayland to run: " + failed.message();
        return;
    }
    const fs::path runtime = dir_.runtime();
    // Wayland clients join these two values into the socket's path, so the name has to match
    // --socket and the file awaited below.
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("WAYLAND_DISPLAY", "wayland-1", 1);
    unsetenv("DISPLAY");
    // No desktop services: nothing says the session is locked or inhibited.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null", 1);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/dev/null", 1);
    kwin_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"env", "HOME=" + dir_.path().string(), "setpriv", "--reuid=65534", "--regid=65534",
                                 "--clear-groups", "dbus-run-session", "--", program.string(), "--virtual", "--width",
                                 "1280", "--height", "720", "--output-count", "2", "--socket", "wayland-1",
                                 "--no-lockscreen"},
        "");
    // An exit also ends the wait, so running() is asked again to tell a dead compositor from a
    // socket that appeared.
    if (!waitFor([&] { return fs::exists(runtime / "wayland-1") || !kwin_->running(); }, 30000) || !kwin_->running())
        error_ = "kwin_wayland did not start: " + kwin_->errorOutput();
}

Kwin::~Kwin()
{
    kwin_.reset();
}

} // namespace vistrel::test
