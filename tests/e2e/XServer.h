#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

namespace vistrel::test {

using WindowId = unsigned long;

// A monitor of the server: its place on the screen and its size.
struct Monitor {
    int width = 0, height = 0;
    int left = 0, top = 0;
};

// An X server of its own for one test, on a free display number, with a white root
// window so that any window drawn over it shows: a virtual one (Xvfb) of one monitor,
// or Xorg with the dummy video driver for several monitors (Xvfb cannot show a client
// more than one).
class XServer {
public:
    // Xvfb with one monitor of this size.
    XServer(int width, int height);
    // Xorg whose monitors of these sizes stand side by side from the left, their tops
    // aligned, the first one primary.
    explicit XServer(const std::vector<Monitor>& sizes);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& name() const { return name_; } // ":N"
    // The whole screen, which holds every monitor.
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<Monitor>& monitors() const { return monitors_; }

    // The pixel (0xRRGGBB) of a window, or of the whole screen with window 0.
    std::vector<std::uint32_t> grab(WindowId window, int x, int y, int width, int height) const;

    // A mapped top-level window filled with `rgb` (0xRRGGBB), and its end.
    WindowId createWindow(int x, int y, int width, int height, std::uint32_t rgb);
    void destroyWindow(WindowId window);

private:
    // Starts the server of `argv` and connects to it; a quiet one (with a log of its
    // own) writes nothing to the test's standard error.
    void start(std::vector<std::string> argv, const std::string& what, bool quiet = false);
    void placeMonitors();
    void whitenRoot();
    void stop();

    std::string name_;
    int pid_ = -1;
    _XDisplay* display_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::vector<Monitor> monitors_;
    std::string folder_; // Xorg's configuration and log
};

} // namespace vistrel::test
