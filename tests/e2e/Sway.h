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
    int width = 0, height = 0; // in the output's logical units
    std::string appId;
};

// A headless sway (the user nobody: it refuses root) with two outputs side by side:
// HEADLESS-1 of 1280 × 720 at scale 1 and HEADLESS-2 of 1280 × 1024 pixels at scale 2.
// The headless seat has a keyboard only through wtype. The test process's environment
// points its Wayland clients at it (WAYLAND_DISPLAY, XDG_RUNTIME_DIR, SWAYSOCK) and at
// no X display and no D-Bus.
class Sway {
public:
    Sway();
    ~Sway();
    Sway(const Sway&) = delete;
    Sway& operator=(const Sway&) = delete;

    // Whether it runs with both outputs; why not, otherwise.
    bool ready() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    std::vector<SwayView> views() const;
    // `swaymsg COMMAND`; whether it succeeded.
    bool command(const std::string& command) const;
    // grim's screenshot of `output` at `scale` (its own, for its own pixels), as a PNG file.
    bool screenshot(const std::string& output, int scale, const std::string& file) const;
    // A key press and release from the virtual keyboard, to the focused view.
    bool typeKey() const;

private:
    NobodysFolder dir_; // first: it goes after the programs run in it
    std::unique_ptr<ChildProcess> sway_;
    std::string error_;
};

} // namespace vistrel::test
