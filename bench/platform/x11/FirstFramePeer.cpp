// The yardstick of the hosted show's start to first frame: the least an Xlib program
// does to put one 1920 x 1080 picture into a window. It connects, creates and maps a
// window of that size (or takes the one given as --window-id ID, hexadecimal with 0x
// or decimal), puts one image into it, waits until the server has drawn it, and ends.
// The benchmark runs it and the show on the same server and compares their wall times.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A new window is drawable once the server has mapped it; a window manager may delay that.
Window createMappedWindow(Display* display)
{
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, kWidth, kHeight, 0, 0, 0);
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    XEvent event;
    do
        XNextEvent(display, &event);
    while (event.type != MapNotify);
    return window;
}

} // namespace

int main(int argc, char** argv)
{
    Window window = 0;
    if (argc == 3 && std::strcmp(argv[1], "--window-id") == 0) {
        window = Window(std::strtoul(argv[2], nullptr, 0));
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--window-id ID]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: cannot connect to the X server\n", argv[0]);
        return 1;
    }
    if (!window)
        window = createMappedWindow(display);

    // A gradient, so the put carries pixels a compressor could not skip.
    std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels[std::size_t(y) * kWidth + x] = std::uint32_t(x * 255 / kWidth) << 16 | std::uint32_t(y * 255 / kHeight) << 8;
    const int screen = DefaultScreen(display);
    XImage* image = XCreateImage(display, DefaultVisual(display, screen), unsigned(DefaultDepth(display, screen)),
                                 ZPixmap, 0, reinterpret_cast<char*>(pixels.data()), kWidth, kHeight, 32, 0);
    XPutImage(display, window, DefaultGC(display, screen), image, 0, 0, 0, 0, kWidth, kHeight);
    XSync(display, False);
    image->data = nullptr; // the vector's
    XDestroyImage(image);
    XCloseDisplay(display);
    return 0;
}
