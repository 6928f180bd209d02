#pragma once

#include "platform/raster/Bitmap.h"
#include "platform/raster/Rect.h"
#include "platform/x11/HostWindow.h"

#include <memory>
#include <span>

struct _XDisplay;

namespace vistrel {

// Draws frames into a window of another program (a screen-saver host's) and follows
// what happens to it. It only listens: it selects the window's structure and exposure
// events, never input (only one client may select button presses, and that is the
// host), grabs nothing, leaves the cursor alone and creates no window. X errors of the
// connection are recorded, not fatal, for as long as the surface lives: the window may
// vanish between any two requests.
//
// A hosted show's loop, in short:
//   X11Surface surface(display, chooseHostWindow(request, getenv("XSCREENSAVER_WINDOW"), display));
//   while (!surface.isDestroyed()) {
//       const X11Surface::Changes changes = surface.processEvents();
//       // resized: re-fit to width() x height(); exposed: present that area again
//       surface.present(frame, dirtyAreas);   // a no-op while unmapped
//       poll({surface.connectionFd(), stop pipe}, time to the next frame);
//   }
class X11Surface {
public:
    // Auto puts frames through MIT-SHM where the server offers it and the segment
    // attaches (not on a remote server), through the connection otherwise; Connection
    // always uses the connection.
    enum class Transfer { Auto, Connection };

    // What processEvents() saw since the last time.
    struct Changes {
        bool resized = false;
        bool mapChanged = false;
        bool destroyed = false;
        Rect exposed; // the bounding box of the areas the server lost; empty when none
    };

    // Attaches to `window` on `display`, which the caller keeps open for the surface's
    // life and whose events the surface reads. Throws std::runtime_error naming the
    // window when it does not exist, cannot be drawn into, or its visual is not 24- or
    // 32-bit TrueColor with 8 bits per colour.
    X11Surface(_XDisplay* display, WindowId window, Transfer transfer = Transfer::Auto);
    ~X11Surface();
    X11Surface(const X11Surface&) = delete;
    X11Surface& operator=(const X11Surface&) = delete;

    WindowId window() const;
    int width() const;
    int height() const;
    bool isMapped() const;
    bool isDestroyed() const;
    bool usesSharedMemory() const;

    // The connection's descriptor, for a poll loop: readable when events arrive. Call
    // processEvents() before each wait: events read while presenting sit in Xlib's
    // queue, not on the descriptor.
    int connectionFd() const;
    // Reads every event already received or waiting on the connection, without blocking.
    Changes processEvents();

    // Puts `areas` of `frame` (the first form: all of it) into the window at the same
    // place, clipped to the window: pixel (x, y) of the frame lands on (x, y) of the
    // window. Does nothing while the window is unmapped or after it is gone.
    void present(const BitmapXrgb& frame);
    void present(const BitmapXrgb& frame, std::span<const Rect> areas);
    // The image frames pass through, to draw a width x height frame straight into and
    // present, when it is that size and the server reads it without a copy on the way
    // (shared memory in the window's format); null otherwise. It keeps what was drawn
    // until the window's size changes.
    BitmapXrgb* drawingBuffer(int width, int height);

private:
    struct X;
    std::unique_ptr<X> x_;
};

} // namespace vistrel
