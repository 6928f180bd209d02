#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

namespace vistrel::test {

using WindowId = unsigned long;

// A virtual X server (Xvfb) of its own for one test, on a free display number, with
// a white root window so that any window drawn over it shows.
class XServer {
public:
    XServer(int width, int height);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& name() const { return name_; } // ":N"
    int width() const { return width_; }
    int height() const { return height_; }

    // The pixel (0xRRGGBB) of a window, or of the whole screen with window 0.
    std::vector<std::uint32_t> grab(WindowId window, int x, int y, int width, int height) const;

    // A mapped top-level window filled with `rgb` (0xRRGGBB), and its end.
    WindowId createWindow(int x, int y, int width, int height, std::uint32_t rgb);
    void destroyWindow(WindowId window);

private:
    std::string name_;
    int pid_ = -1;
    _XDisplay* display_ = nullptr;
    int width_;
    int height_;
};

} // namespace vistrel::test
