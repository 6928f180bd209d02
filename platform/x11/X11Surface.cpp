/*
 * Draws into a window that another client owns and may resize, hide or destroy at any moment.
 * Opening selects the window's events, reads its attributes, refuses unsuitable visuals and builds
 * a staging image. After that processEvents() folds queued events and trapped errors into one
 * state and reports how it differs from the last report, while present() consults that state,
 * replaces an image of the wrong size and puts the frame. X errors arrive later than the requests
 * that caused them, so both calls collect them and treat a lost window as destroyed.
 */
#include "platform/x11/X11Surface.h"

#include "platform/x11/StagingImage.h"
#include "platform/x11/XErrorTrap.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

namespace vistrel {

namespace {

// Structure for the size, the map state and the end; exposure for what the server lost.
constexpr long kEventMask = StructureNotifyMask | ExposureMask;

std::string windowName(WindowId window)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", window);
    return std::string("the window ") + text;
}

const char* visualClassName(int visualClass)
{
    switch (visualClass) {
    case StaticGray: return "StaticGray";
    case GrayScale: return "GrayScale";
    case StaticColor: return "StaticColor";
    case PseudoColor: return "PseudoColor";
    case TrueColor: return "TrueColor";
    default: return "DirectColor";
    }
}

// The pixel bits outside the colour masks in a 32-bit visual: its alpha, set opaque so
// a compositing host does not show the frame transparent.
std::uint32_t alphaBitsOf(const XWindowAttributes& attributes)
{
    // A 24-bit window has no alpha to set, and the 0 is also what lets StagingImage offer its
    // segment for direct drawing.
    if (attributes.depth != 32)
        return 0;
    const Visual& v = *attributes.visual;
    // Masks 0xFF0000, 0xFF00 and 0xFF leave 0xFF000000. The cast comes before the complement
    // because Xlib's masks are unsigned long, which may be wider than a pixel.
    return ~std::uint32_t(v.red_mask | v.green_mask | v.blue_mask);
}

// The bounding box of both, so areas 0,0..10,10 and 50,50..60,60 give 0,0..60,60. An empty `a` is
// skipped, or the box would stretch to wherever that empty rectangle lies.
Rect unite(const Rect& a, const Rect& b)
{
    if (a.isEmpty())
        return b;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

struct State {
    int width = 0;
    int height = 0;
    bool mapped = false;
    bool destroyed = false;
};

} // namespace

struct X11Surface::X {
    // Declared first, so it is in place before the other members and outlives the image, whose
    // destructor makes requests too.
    XErrorTrap trap;
    Display* display;
    Window window;
    bool trySharedMemory;
    XWindowAttributes attributes{};
    GC gc = nullptr;
    std::unique_ptr<StagingImage> image;
    State state;
    // What the caller was last told; `state` runs ahead of it as events and errors come in.
    State reported;
    Rect exposed;

    X(Display* d, Window w, Transfer transfer)
        : trap(d), display(d), window(w), trySharedMemory(transfer == Transfer::Auto)
    {
    }

    // Also runs when open() throws, possibly before there is a GC. The event selection is
    // withdrawn because the connection outlives the surface, unless the window is already known to
    // be gone.
    ~X()
    {
        image.reset();
        if (gc)
            XFreeGC(display, gc);
        if (!state.destroyed)
            XSelectInput(display, window, NoEventMask);
        XSync(display, False); // so the errors of the above still reach the trap
    }

    [[noreturn]] void refuse(const std::string& reason)
    {
        throw std::runtime_error(windowName(window) + " " + reason);
    }

    void open()
    {
        // Waits for the replies to all earlier requests, so that their errors are in the trap
        // before it is emptied and cannot be mistaken for a missing window below.
        XSync(display, False);
        trap.take(); // errors of requests before the surface are not the window's
        // This request has no reply of its own, but reading the attributes is a round trip: an
        // error of the selection has reached the trap by the time count() is checked.
        XSelectInput(display, window, kEventMask);
        // Read after selecting, so a later change of size or map state comes as an event.
        if (!XGetWindowAttributes(display, window, &attributes) || trap.count() != 0)
            refuse("does not exist");
        checkVisual();
        // A window that is mapped under an unmapped parent counts as mapped, as it does for
        // MapNotify and UnmapNotify. With `reported` equal to `state`, the first processEvents()
        // tells only what changed since opening.
        state = {attributes.width, attributes.height, attributes.map_state != IsUnmapped, false};
        reported = state;
        gc = XCreateGC(display, window, 0, nullptr);
        recreateImage();
    }

    void checkVisual()
    {
        if (attributes.c_class == InputOnly)
            refuse("is input-only: it has no pixels to draw into");
        const Visual& v = *attributes.visual;
        const bool rgb888 = v.red_mask == 0xFF0000 && v.green_mask == 0xFF00 && v.blue_mask == 0xFF;
        if ((attributes.depth != 24 && attributes.depth != 32) || v.c_class != TrueColor || !rgb888)
            refuse("has a " + std::to_string(attributes.depth) + "-bit " + visualClassName(v.c_class) +
                   " visual; only 24- and 32-bit TrueColor windows with 8 bits per colour can be drawn into");
    }

    void recreateImage()
    {
        // The old image goes first, so two window-sized buffers are not held at once. The size
        // comes from `state`, as `attributes` keeps the one read on opening.
        image.reset();
        image = std::make_unique<StagingImage>(display, attributes.visual, attributes.depth, state.width,
                                               state.height, alphaBitsOf(attributes), trySharedMemory);
        // A server that refused one segment refuses the next: stop asking.
        trySharedMemory = image->isShared();
    }

    // A request on the window failing with BadWindow or BadDrawable means it is gone,
    // possibly before its DestroyNotify arrives.
    void absorbErrors()
    {
        // take() empties the trap, so errors with other codes or about other ids are dropped here.
        for (const XErrorTrap::Error& error : trap.take())
            if (error.resource == window && (error.code == BadWindow || error.code == BadDrawable))
                state.destroyed = true;
    }

    void handle(const XEvent& event)
    {
        if (event.xany.window != window)
            return;
        switch (event.type) {
        // Also sent when the window merely moves; the size is then the same and no resize is
        // reported.
        case ConfigureNotify:
            state.width = event.xconfigure.width;
            state.height = event.xconfigure.height;
            break;
        case MapNotify: state.mapped = true; break;
        case UnmapNotify: state.mapped = false; break;
        case DestroyNotify: state.destroyed = true; break;
        case Expose:
            // Expose gives a position and a size, Rect wants edges: x 50 with width 10 becomes
            // left 50, right 60. The areas add up until processEvents() hands them over.
            exposed = unite(exposed, {event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                                      event.xexpose.y + event.xexpose.height});
            break;
        default: break;
        }
    }
};

X11Surface::X11Surface(Display* display, WindowId window, Transfer transfer)
    : x_(std::make_unique<X>(display, window, transfer))
{
    // If this throws, x_ is already built, so its destructor still undoes what open() had done.
    x_->open();
}

X11Surface::~X11Surface() = default;

WindowId X11Surface::window() const { return x_->window; }
int X11Surface::width() const { return x_->state.width; }
int X11Surface::height() const { return x_->state.height; }
bool X11Surface::isMapped() const { return x_->state.mapped; }
bool X11Surface::isDestroyed() const { return x_->state.destroyed; }
bool X11Surface::usesSharedMemory() const { return x_->image->isShared(); }
int X11Surface::connectionFd() const { return ConnectionNumber(x_->display); }

// XPending sends buffered requests and counts what can be read without blocking, so XNextEvent
// never waits here. Comparing with the last report merges steps: a window that went from 800 to
// 1024 and back to 800 wide between two calls is not reported as resized.
X11Surface::Changes X11Surface::processEvents()
{
    X& x = *x_;
    while (XPending(x.display)) {
        XEvent event;
        XNextEvent(x.display, &event);
        x.handle(event);
    }
    x.absorbErrors();
    Changes changes;
    changes.resized = x.state.width != x.reported.width || x.state.height != x.reported.height;
    changes.mapChanged = x.state.mapped != x.reported.mapped;
    changes.destroyed = x.state.destroyed && !x.reported.destroyed;
    changes.exposed = std::exchange(x.exposed, Rect{});
    x.reported = x.state;
    return changes;
}

void X11Surface::present(const BitmapXrgb& frame)
{
    const Rect whole = frame.rect();
    present(frame, {&whole, 1});
}

void X11Surface::present(const BitmapXrgb& frame, std::span<const Rect> areas)
{
    X& x = *x_;
    // An error of the previous put may be known only now; checking it first avoids drawing into a
    // window that is gone.
    x.absorbErrors();
    if (x.state.destroyed || !x.state.mapped || frame.isEmpty())
        return;
    if (x.image->width() != x.state.width || x.image->height() != x.state.height)
        x.recreateImage();
    // put() sends the requests without waiting for their outcome, so an error of this frame shows
    // up in a later call.
    x.image->put(frame, areas, x.window, x.gc);
}

BitmapXrgb* X11Surface::drawingBuffer(int width, int height)
{
    // Not while present() would replace the image for a new size of the window.
    X& x = *x_;
    // Both sizes must match. With an 800x600 image and a window now 1024x768, present() would
    // build a new image and lose whatever had been drawn into this one.
    const bool current = x.image->width() == width && x.image->height() == height && x.state.width == width &&
                         x.state.height == height;
    return current ? x.image->drawingBuffer() : nullptr;
}

} // namespace vistrel
