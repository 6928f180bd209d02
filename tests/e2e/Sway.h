#pragma once

#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/NobodysFolder.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vistrel::test {

// A view (a client's window) on one of sway's outputs, as `swaymsg -t get_tree` has it.
struct SwayView {
    std::string output;
    int pid = 0;
    bool fullscreen = false;
    bool visible = false; // not hidden by a full-screen view, say, unless it is that one's dialog
    int width = 0, height = 0; // in the output's logical units
    std::string appId;
};

// A headless sway (the user nobody: it refuses root) with two outputs side by side:
// HEADLESS-1 of 1280 × 720 at scale 1 and HEADLESS-2 of 1280 × 1024 pixels at scale 2.
// The headless seat has a keyboard only through wtype. The test process's environment
// points its Wayland clients at the sway made last (WAYLAND_DISPLAY, XDG_RUNTIME_DIR,
// SWAYSOCK) and at no X display and no D-Bus.
class Sway {
public:
    Sway();
    // A sway nested in `host`, whose outputs WL-1 and WL-2 are windows there titled
    // "wlroots - WL-1" and "wlroots - WL-2": closing one of them unplugs that output,
    // which a headless sway 1.7 cannot do.
    struct NestedIn {
        const Sway& host;
    };
    explicit Sway(NestedIn nested);
    ~Sway();
    Sway(const Sway&) = delete;
    Sway& operator=(const Sway&) = delete;

    // Whether it runs with both outputs; why not, otherwise.
    bool ready() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    std::vector<SwayView> views() const;
    // The names of its outputs.
    std::vector<std::string> outputs() const;
    // `swaymsg COMMAND`; whether it succeeded.
    bool command(const std::string& command) const;
    // grim's screenshot of `output` at `scale` (its own, for its own pixels), as a PNG file.
    bool screenshot(const std::string& output, int scale, const std::string& file) const;
    // A key press and release from the virtual keyboard, to the focused view.
    bool typeKey() const;
    // The display of sway's Xwayland, which lets root's clients in too; empty when there
    // is none.
    std::string xwaylandDisplay() const;

private:
    // Starts sway with `config` and the backend's `environment`, for the clients to come.
    void start(const std::string& config, const std::vector<std::string>& environment);

    NobodysFolder dir_; // first: it goes after the programs run in it
    std::unique_ptr<ChildProcess> sway_;
    std::filesystem::path socket_; // sway's IPC
    std::string error_;
};

} // namespace vistrel::test
