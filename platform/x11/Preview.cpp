#include "platform/x11/Preview.h"

#include "platform/x11/PreviewTexts.h"
#include "platform/x11/XErrorTrap.h"

#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <optional>
#include <stdexcept>

namespace vistrel {

namespace {

// The program's name, then what to do to set it up.
constexpr const char* kLine1 = "Vistrel";
constexpr TextId kLine2 = VISTREL_TEXT("Preview", "Please press Settings");
constexpr int kLine1Top = 10;
constexpr int kLine2Top = 24;
constexpr int kLeft = 10;
// 9 points at the 96 dots per inch the two line positions are laid out for.
constexpr double kPixelSize = 9.0 * 96.0 / 72.0;
// Between two rounds the loop waits for the window's events at most this long, so
// a repaint by the window's owner is covered again at once or within one round.
constexpr int kRoundMs = 20;

enum class WindowState { Gone, Hidden, Visible };

} // namespace

struct Preview::X {
    Display* display = nullptr;
    Window window = 0;
    const char* secondLine = nullptr;
    // X errors arrive asynchronously; a foreign window may vanish at any moment, so an
    // error is recorded, never fatal.
    std::optional<XErrorTrap> trap;
    XftFont* font = nullptr;
    XftDraw* draw = nullptr;
    XftColor white{};
    bool colorAllocated = false;
    Visual* visual = nullptr;
    Colormap colormap = 0;

    WindowState state()
    {
        XWindowAttributes attributes;
        const std::size_t errorsBefore = trap->count();
        const Status ok = XGetWindowAttributes(display, window, &attributes);
        if (!ok || trap->count() != errorsBefore)
            return WindowState::Gone;
        visual = attributes.visual;
        colormap = attributes.colormap;
        return attributes.map_state == IsViewable ? WindowState::Visible : WindowState::Hidden;
    }

    // Waits up to `ms` for an event of the window; false when it was destroyed or hidden.
    bool waitEvents(int ms)
    {
        XFlush(display);
        if (!XPending(display)) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, ms);
        }
        bool alive = true;
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == DestroyNotify || event.type == UnmapNotify)
                alive = false;
        }
        return alive;
    }

    void openSurface()
    {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn"));
        if (!pattern)
            throw std::runtime_error("the preview cannot describe its font");
        FcPatternAddDouble(pattern, FC_PIXEL_SIZE, kPixelSize);
        FcResult result;
        FcPattern* match = XftFontMatch(display, DefaultScreen(display), pattern, &result);
        FcPatternDestroy(pattern);
        font = match ? XftFontOpenPattern(display, match) : nullptr;
        if (!font) {
            if (match)
                FcPatternDestroy(match);
            throw std::runtime_error("no font for the preview text was found");
        }
        draw = XftDrawCreate(display, window, visual, colormap);
        if (!draw)
            throw std::runtime_error("the preview cannot draw into its window");
        const XRenderColor white16{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
        colorAllocated = XftColorAllocValue(display, visual, colormap, &white16, &white);
        if (!colorAllocated)
            throw std::runtime_error("the preview cannot allocate its text colour");
    }

    void drawLines()
    {
        // Xft places text by its baseline; the lines are given by their top-left corners.
        auto line = [this](const char* text, int top) {
            XftDrawStringUtf8(draw, &white, font, kLeft, top + font->ascent,
                              reinterpret_cast<const FcChar8*>(text), int(std::char_traits<char>::length(text)));
        };
        line(kLine1, kLine1Top);
        line(secondLine, kLine2Top);
    }

    ~X()
    {
        if (!display)
            return;
        if (colorAllocated)
            XftColorFree(display, visual, colormap, &white);
        if (draw)
            XftDrawDestroy(draw);
        if (font)
            XftFontClose(display, font);
        XSync(display, False);
        trap.reset();
        XCloseDisplay(display);
    }
};

Preview::Preview(unsigned long windowId, std::string_view language) : x_(std::make_unique<X>())
{
    x_->secondLine = PreviewText(kLine2, language);
    x_->display = XOpenDisplay(nullptr);
    if (!x_->display)
        throw std::runtime_error("the preview cannot connect to the X server");
    x_->trap.emplace(x_->display);
    x_->window = Window(windowId);
}

Preview::~Preview() = default;

void Preview::run(const std::function<void()>& processMessages)
{
    X& x = *x_;
    const std::size_t errorsBefore = x.trap->count();
    XSelectInput(x.display, x.window, StructureNotifyMask | ExposureMask);
    XSync(x.display, False);
    if (x.trap->count() != errorsBefore)
        return; // the id names no window

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kVisibleWaitMs);
    for (;;) {
        const WindowState state = x.state();
        if (state == WindowState::Gone)
            return;
        if (state == WindowState::Visible)
            break;
        if (processMessages)
            processMessages();
        if (std::chrono::steady_clock::now() > deadline)
            return;
        x.waitEvents(kRoundMs);
    }

    x.openSurface();
    do {
        x.drawLines();
    } while (x.waitEvents(kRoundMs) && x.state() == WindowState::Visible);
}

} // namespace vistrel
