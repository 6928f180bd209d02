#include "tests/e2e/XServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace vistrel::test {

namespace {

// X errors (a window that is gone) are answered by the test's own checks.
int ignoreError(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

XServer::XServer(int width, int height) : width_(width), height_(height)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(pipeFds[1]);
    pid_ = fork();
    if (pid_ == 0) {
        close(pipeFds[0]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-wr",
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    // Xvfb writes its display number to the descriptor once it accepts clients.
    std::string number;
    char c;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(pipeFds[0]);
    if (number.empty())
        throw std::runtime_error("Xvfb did not start");
    name_ = ":" + number;
    XSetErrorHandler(ignoreError);
    display_ = XOpenDisplay(name_.c_str());
    if (!display_)
        throw std::runtime_error("cannot connect to " + name_);
}

XServer::~XServer()
{
    if (display_)
        XCloseDisplay(display_);
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

std::vector<std::uint32_t> XServer::grab(WindowId window, int x, int y, int width, int height) const
{
    if (!window)
        window = DefaultRootWindow(display_);
    XImage* image = XGetImage(display_, window, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return {};
    std::vector<std::uint32_t> pixels;
    pixels.reserve(std::size_t(width) * height);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            pixels.push_back(std::uint32_t(XGetPixel(image, col, row)) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
}

WindowId XServer::createWindow(int x, int y, int width, int height, std::uint32_t rgb)
{
    // The server's 24-bit TrueColor visual takes 0xRRGGBB as its pixel value.
    const Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), x, y, unsigned(width),
                                              unsigned(height), 0, 0, rgb);
    XMapWindow(display_, window);
    XSync(display_, False);
    return window;
}

void XServer::destroyWindow(WindowId window)
{
    XDestroyWindow(display_, window);
    XSync(display_, False);
}

} // namespace vistrel::test
