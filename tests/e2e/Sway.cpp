#include "tests/e2e/Sway.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vistrel::test {

namespace {

namespace fs = std::filesystem;

// Each view of the tree (on standard input) as "OUTPUT PID FULLSCREEN VISIBLE WIDTH HEIGHT
// APP_ID", one a line.
constexpr const char* kListViews = R"( | python3 -c '
import json, sys
def walk(node, out):
    if node.get("type") == "output":
        out = node["name"]
    if node.get("pid"):
        r = node["rect"]
        print(out, node["pid"], node.get("fullscreen_mode", 0), int(node.get("visible", False)),
              r["width"], r["height"], node.get("app_id") or "-")
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child, out)
walk(json.load(sys.stdin), None)')";

} // namespace

Sway::Sway() : dir_("sway")
{
    start("output HEADLESS-1 resolution 1280x720 position 0 0\n",
          {"WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1"});
    if (ready() &&
        (!command("create_output") || !command("output HEADLESS-2 resolution 1280x1024 position 1280 0 scale 2")))
        error_ = "sway gave no second output";
}

Sway::Sway(NestedIn nested) : dir_("sway")
{
    // The host's runtime folder is nobody's, as this sway is.
    start("", {"WLR_BACKENDS=wayland", "WLR_WL_OUTPUTS=2",
               "WAYLAND_DISPLAY=" + (nested.host.dir_.runtime() / "wayland-1").string()});
    if (ready() && !waitFor([&] { return outputs().size() == 2; }, 15000))
        error_ = "the nested sway gave no second output";
}

void Sway::start(const std::string& config, const std::vector<std::string>& environment)
{
    if (!dir_.error().empty()) {
        error_ = dir_.error();
        return;
    }
    const fs::path runtime = dir_.runtime();
    std::ofstream(dir_.path() / "config") << config << "default_border none\n";
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("WAYLAND_DISPLAY", "wayland-1", 1);
    unsetenv("DISPLAY");
    // No desktop services: nothing says the session is locked or inhibited.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null", 1);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/dev/null", 1);
    // Set, sway would take an earlier sway's socket path for its own.
    unsetenv("SWAYSOCK");
    std::vector<std::string> argv{"env", "HOME=" + dir_.path().string(), "WLR_RENDERER=pixman"};
    argv.insert(argv.end(), environment.begin(), environment.end());
    for (const char* word : {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "sway", "-c"})
        argv.push_back(word);
    argv.push_back((dir_.path() / "config").string());
    sway_ = std::make_unique<ChildProcess>(argv, "");
    const bool started = waitFor(
        [&] {
            if (fs::exists(runtime / "wayland-1"))
                for (const fs::directory_entry& entry : fs::directory_iterator(runtime))
                    if (entry.path().filename().string().starts_with("sway-ipc."))
                        socket_ = entry.path();
            return !socket_.empty() || !sway_->running();
        },
        15000);
    if (!started || socket_.empty()) {
        error_ = "sway did not start: " + sway_->errorOutput();
        return;
    }
    setenv("SWAYSOCK", socket_.c_str(), 1);
}

Sway::~Sway()
{
    sway_.reset();
}

std::vector<SwayView> Sway::views() const
{
    std::vector<SwayView> views;
    std::istringstream lines(commandOutput("swaymsg -s " + socket_.string() + " -r -t get_tree" + kListViews));
    for (SwayView view; lines >> view.output >> view.pid >> view.fullscreen >> view.visible;) {
        lines >> view.width >> view.height >> view.appId;
        views.push_back(view);
    }
    return views;
}

std::vector<std::string> Sway::outputs() const
{
    std::vector<std::string> names;
    std::istringstream lines(commandOutput("swaymsg -s " + socket_.string() +
                                    " -r -t get_outputs | python3 -c 'import json, sys\n"
                                    "for o in json.load(sys.stdin): print(o[\"name\"])'"));
    for (std::string name; lines >> name;)
        names.push_back(name);
    return names;
}

bool Sway::command(const std::string& command) const
{
    return runTool({"sh", "-c", "swaymsg -s \"$1\" \"$0\" > /dev/null", command, socket_.string()}) == 0;
}

bool Sway::screenshot(const std::string& output, int scale, const std::string& file) const
{
    return runTool({"grim", "-s", std::to_string(scale), "-o", output, file}) == 0;
}

std::string Sway::xwaylandDisplay() const
{
    // Only sway's own children learn the display's name.
    const fs::path named = dir_.path() / "display";
    std::string display;
    if (!command("exec echo $DISPLAY > " + named.string()) ||
        !waitFor([&] { return std::getline(std::ifstream(named) >> std::ws, display) && !display.empty(); }, 15000))
        return {};
    // Xwayland lets in the user it runs as, nobody.
    if (runTool({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "env", "DISPLAY=" + display, "xhost",
                 "+si:localuser:root"}) != 0)
        return {};
    return display;
}

bool Sway::typeKey() const
{
    // The seat has a keyboard only while wtype's virtual one lives: the pause lets the
    // focused client take up the new keyboard before the key comes.
    return runTool({"wtype", "-s", "1000", "q"}) == 0;
}

} // namespace vistrel::test
