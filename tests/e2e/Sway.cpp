#include "tests/e2e/Sway.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vistrel::test {

namespace {

namespace fs = std::filesystem;

std::string output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
            text.append(buffer.data(), n);
        pclose(pipe);
    }
    return text;
}

// Each view of the tree as "OUTPUT PID FULLSCREEN WIDTH HEIGHT APP_ID", one a line.
constexpr const char* kListViews = R"(swaymsg -r -t get_tree | python3 -c '
import json, sys
def walk(node, out):
    if node.get("type") == "output":
        out = node["name"]
    if node.get("pid"):
        r = node["rect"]
        print(out, node["pid"], node.get("fullscreen_mode", 0), r["width"], r["height"], node.get("app_id") or "-")
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child, out)
walk(json.load(sys.stdin), None)')";

} // namespace

Sway::Sway() : dir_("sway")
{
    if (!dir_.error().empty()) {
        error_ = dir_.error();
        return;
    }
    const fs::path runtime = dir_.runtime();
    std::ofstream(dir_.path() / "config") << "output HEADLESS-1 resolution 1280x720 position 0 0\n"
                                      "default_border none\n";
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("WAYLAND_DISPLAY", "wayland-1", 1);
    unsetenv("DISPLAY");
    // No desktop services: nothing says the session is locked or inhibited.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null", 1);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/dev/null", 1);
    // Set, sway would take an earlier sway's socket path for its own.
    unsetenv("SWAYSOCK");
    sway_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"env", "HOME=" + dir_.path().string(), "WLR_BACKENDS=headless", "WLR_RENDERER=pixman",
                                 "WLR_LIBINPUT_NO_DEVICES=1", "setpriv", "--reuid=65534", "--regid=65534",
                                 "--clear-groups", "sway", "-c", (dir_.path() / "config").string()},
        "");
    fs::path socket;
    const bool started = waitFor(
        [&] {
            if (fs::exists(runtime / "wayland-1"))
                for (const fs::directory_entry& entry : fs::directory_iterator(runtime))
                    if (entry.path().filename().string().starts_with("sway-ipc."))
                        socket = entry.path();
            return !socket.empty() || !sway_->running();
        },
        15000);
    if (!started || socket.empty()) {
        error_ = "sway did not start: " + sway_->errorOutput();
        return;
    }
    setenv("SWAYSOCK", socket.c_str(), 1);
    if (!command("create_output") ||
        !command("output HEADLESS-2 resolution 1280x1024 position 1280 0 scale 2"))
        error_ = "sway gave no second output";
}

Sway::~Sway()
{
    sway_.reset();
}

std::vector<SwayView> Sway::views() const
{
    std::vector<SwayView> views;
    std::istringstream lines(output(kListViews));
    for (SwayView view; lines >> view.output >> view.pid >> view.fullscreen >> view.width >> view.height >> view.appId;)
        views.push_back(view);
    return views;
}

bool Sway::command(const std::string& command) const
{
    return runTool({"sh", "-c", "swaymsg \"$0\" > /dev/null", command}) == 0;
}

bool Sway::screenshot(const std::string& output, int scale, const std::string& file) const
{
    return runTool({"grim", "-s", std::to_string(scale), "-o", output, file}) == 0;
}

bool Sway::typeKey() const
{
    // The seat has a keyboard only while wtype's virtual one lives: the pause lets the
    // focused client take up the new keyboard before the key comes.
    return runTool({"wtype", "-s", "1000", "q"}) == 0;
}

} // namespace vistrel::test
