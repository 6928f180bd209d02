// The hosted show's surface on a real X server: a "host" connection owns the window
// as a screen-saver host would, the surface draws into it on a connection of its own,
// and the test reads the window's pixels back.
#include "platform/x11/X11Surface.h"
#include "tests/e2e/XServer.h"

// Before Xlib, whose macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>


#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vistrel {
namespace {

using Transfer = X11Surface::Transfer;

// A pixel that tells where it came from: neighbours and frames of another seed differ.
std::uint32_t patternPixel(int x, int y, std::uint32_t seed)
{
    std::uint32_t h = std::uint32_t(x) * 0x9E3779B1u ^ std::uint32_t(y) * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
    h ^= h >> 15;
    return h & 0xFFFFFF;
}

BitmapXrgb patternFrame(int width, int height, std::uint32_t seed)
{
    BitmapXrgb frame(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame.row(y)[x] = patternPixel(x, y, seed);
    return frame;
}

class X11SurfaceTest : public testing::Test {
protected:
    explicit X11SurfaceTest(int screenWidth = 800, int screenHeight = 600)
        : server_(screenWidth, screenHeight)
    {
        // Xlib's default handler ends the process on any X error: the surface must
        // catch its own, so nothing else may.
        XSetErrorHandler(nullptr);
        host_ = XOpenDisplay(server_.name().c_str());
        saver_ = XOpenDisplay(server_.name().c_str());
    }
    ~X11SurfaceTest() override
    {
        XCloseDisplay(saver_);
        XCloseDisplay(host_);
    }

    Window createWindow(int width, int height, bool mapped = true)
    {
        const Window window =
            XCreateSimpleWindow(host_, DefaultRootWindow(host_), 0, 0, unsigned(width), unsigned(height), 0, 0, 0);
        if (mapped)
            XMapWindow(host_, window);
        XSync(host_, False);
        return window;
    }

    // Reads the surface's events (waiting on its descriptor as a poll loop would) until
    // `done`, gathering what changed; false after two seconds.
    bool waitFor(X11Surface& surface, const std::function<bool()>& done)
    {
        XSync(host_, False);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        for (;;) {
            const X11Surface::Changes changes = surface.processEvents();
            seen_.resized |= changes.resized;
            seen_.mapChanged |= changes.mapChanged;
            seen_.destroyed |= changes.destroyed;
            if (!changes.exposed.isEmpty())
                seen_.exposed = changes.exposed;
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            pollfd fd{surface.connectionFd(), POLLIN, 0};
            poll(&fd, 1, 100);
        }
    }

    // The number of pixels of `area` in which the window differs from `frame`; the
    // first one is described in `where`.
    int mismatches(Window window, const BitmapXrgb& frame, const Rect& area, std::string* where = nullptr)
    {
        XSync(saver_, False);
        const std::vector<std::uint32_t> pixels =
            server_.grab(window, area.left, area.top, area.width(), area.height());
        if (pixels.size() != std::size_t(area.width()) * area.height())
            return area.width() * area.height();
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                const std::uint32_t shown = pixels[std::size_t(y - area.top) * area.width() + (x - area.left)];
                const std::uint32_t expected = frame.row(y)[x] & 0xFFFFFF;
                if (shown != expected && count++ == 0 && where)
                    *where = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        return count;
    }

    test::XServer server_;
    Display* host_ = nullptr;
    Display* saver_ = nullptr;
    X11Surface::Changes seen_;
};

class X11SurfaceTransferTest : public X11SurfaceTest, public testing::WithParamInterface<Transfer> {};

TEST_P(X11SurfaceTransferTest, PresentsTheFrameExactly)
{
    const Window window = createWindow(321, 203); // odd sizes: no row is a multiple of anything
    X11Surface surface(saver_, window, GetParam());
    EXPECT_EQ(surface.usesSharedMemory(), GetParam() == Transfer::Auto); // Xvfb is local
    EXPECT_EQ(surface.width(), 321);
    EXPECT_EQ(surface.height(), 203);
    const BitmapXrgb frame = patternFrame(321, 203, 1);
    surface.present(frame);
    std::string where;
    EXPECT_EQ(mismatches(window, frame, frame.rect(), &where), 0) << "first at " << where;
}

TEST_P(X11SurfaceTransferTest, PresentsOnlyTheGivenAreasClippedToTheWindow)
{
    const Window window = createWindow(300, 200);
    X11Surface surface(saver_, window, GetParam());
    const BitmapXrgb before = patternFrame(300, 200, 1);
    surface.present(before);
    const BitmapXrgb after = patternFrame(400, 260, 2); // larger than the window
    const Rect areas[] = {{10, 20, 60, 90}, {100, 5, 101, 6}, {250, 150, 400, 260}, {-40, -40, 5, 5}};
    surface.present(after, areas);

    // The slow reference: which frame each pixel of the window should show.
    BitmapXrgb expected(300, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            bool inArea = false;
            for (const Rect& area : areas)
                inArea = inArea || area.contains(x, y);
            expected.row(y)[x] = inArea ? after.row(y)[x] : before.row(y)[x];
        }
    std::string where;
    EXPECT_EQ(mismatches(window, expected, expected.rect(), &where), 0) << "first at " << where;
}

TEST_P(X11SurfaceTransferTest, FollowsTheWindowsSize)
{
    const Window window = createWindow(300, 200);
    X11Surface surface(saver_, window, GetParam());
    surface.present(patternFrame(300, 200, 1));
    for (const auto& [width, height] : {std::pair{520, 410}, std::pair{200, 150}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        seen_ = {};
        XResizeWindow(host_, window, unsigned(width), unsigned(height));
        ASSERT_TRUE(waitFor(surface, [&] { return surface.width() == width && surface.height() == height; }));
        EXPECT_TRUE(seen_.resized);
        const BitmapXrgb frame = patternFrame(width, height, std::uint32_t(width));
        surface.present(frame);
        std::string where;
        EXPECT_EQ(mismatches(window, frame, frame.rect(), &where), 0) << "first at " << where;
        EXPECT_EQ(surface.usesSharedMemory(), GetParam() == Transfer::Auto);
    }
}

TEST_P(X11SurfaceTransferTest, WindowDestroyedUnderAPresentIsReportedWithoutAnExit)
{
    const Window window = createWindow(300, 200);
    X11Surface surface(saver_, window, GetParam());
    XDestroyWindow(host_, window);
    XSync(host_, False);
    // The surface has not read the DestroyNotify yet: its put fails with BadDrawable,
    // which Xlib's default handler would turn into an exit.
    const BitmapXrgb frame = patternFrame(300, 200, 1);
    surface.present(frame);
    XSync(saver_, False);
    surface.present(frame); // takes the recorded error
    EXPECT_TRUE(surface.isDestroyed());
}

// A frame drawn straight into the shared image shows as a copied one does, and only
// where it is presented; a connection transfer, or another size, gives no such image.
TEST_P(X11SurfaceTransferTest, DrawsStraightIntoTheSharedImage)
{
    const Window window = createWindow(301, 199);
    X11Surface surface(saver_, window, GetParam());
    EXPECT_EQ(surface.drawingBuffer(300, 199), nullptr);
    BitmapXrgb* buffer = surface.drawingBuffer(301, 199);
    if (GetParam() == Transfer::Connection) {
        EXPECT_EQ(buffer, nullptr);
        return;
    }
    ASSERT_NE(buffer, nullptr);
    const BitmapXrgb first = patternFrame(301, 199, 1);
    std::copy_n(first.bits(), 301 * 199, buffer->bits());
    surface.present(*buffer);
    const BitmapXrgb second = patternFrame(301, 199, 2);
    const Rect area{40, 30, 200, 120};
    buffer = surface.drawingBuffer(301, 199);
    ASSERT_NE(buffer, nullptr);
    std::copy_n(second.bits(), 301 * 199, buffer->bits());
    surface.present(*buffer, {&area, 1});

    BitmapXrgb expected = first.clone();
    for (int y = area.top; y < area.bottom; ++y)
        std::copy(second.row(y) + area.left, second.row(y) + area.right, expected.row(y) + area.left);
    std::string where;
    EXPECT_EQ(mismatches(window, expected, expected.rect(), &where), 0) << "first at " << where;
}

INSTANTIATE_TEST_SUITE_P(Transfers, X11SurfaceTransferTest, testing::Values(Transfer::Auto, Transfer::Connection),
                         [](const auto& info) { return info.param == Transfer::Auto ? "SharedMemory" : "Connection"; });

TEST_F(X11SurfaceTest, FollowsMapStateAndReportsWhatToRepaint)
{
    const Window window = createWindow(240, 160, false);
    X11Surface surface(saver_, window);
    EXPECT_FALSE(surface.isMapped());
    surface.present(patternFrame(240, 160, 1)); // nothing to draw into: no error either

    XMapWindow(host_, window);
    ASSERT_TRUE(waitFor(surface, [&] { return surface.isMapped() && !seen_.exposed.isEmpty(); }));
    EXPECT_TRUE(seen_.mapChanged);
    EXPECT_EQ(seen_.exposed, (Rect{0, 0, 240, 160})); // a fresh window lost everything
    const BitmapXrgb frame = patternFrame(240, 160, 2);
    surface.present(frame);
    EXPECT_EQ(mismatches(window, frame, frame.rect()), 0);

    seen_ = {};
    XUnmapWindow(host_, window);
    ASSERT_TRUE(waitFor(surface, [&] { return !surface.isMapped(); }));
    EXPECT_TRUE(seen_.mapChanged);
    EXPECT_FALSE(surface.processEvents().mapChanged); // reported once
}

TEST_F(X11SurfaceTest, ReportsTheWindowsEndOnce)
{
    const Window window = createWindow(240, 160);
    X11Surface surface(saver_, window);
    EXPECT_FALSE(surface.isDestroyed());
    XDestroyWindow(host_, window);
    ASSERT_TRUE(waitFor(surface, [&] { return surface.isDestroyed(); }));
    EXPECT_TRUE(seen_.destroyed);
    EXPECT_FALSE(surface.processEvents().destroyed);
    surface.present(patternFrame(240, 160, 1)); // a no-op now, and no error
    XSync(saver_, False);
}

TEST_F(X11SurfaceTest, ListensWithoutTakingInputOrCreatingWindows)
{
    const Window window = createWindow(240, 160);
    // The host takes the button presses first; only one client may, so a surface that
    // asked for them too would fail here.
    XSelectInput(host_, window, ButtonPressMask | KeyPressMask | PointerMotionMask);
    XSync(host_, False);
    auto topLevels = [this] {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        XQueryTree(host_, DefaultRootWindow(host_), &root, &parent, &children, &count);
        if (children)
            XFree(children);
        return count;
    };
    const unsigned before = topLevels();
    XWindowAttributes attributes;
    {
        X11Surface surface(saver_, window);
        surface.present(patternFrame(240, 160, 1));
        XGetWindowAttributes(saver_, window, &attributes);
        EXPECT_EQ(attributes.your_event_mask, StructureNotifyMask | ExposureMask);
        EXPECT_EQ(topLevels(), before);
    }
    XGetWindowAttributes(saver_, window, &attributes);
    EXPECT_EQ(attributes.your_event_mask, NoEventMask); // the surface's end leaves nothing selected
    XGetWindowAttributes(host_, window, &attributes);
    EXPECT_EQ(attributes.your_event_mask, ButtonPressMask | KeyPressMask | PointerMotionMask);
}

TEST_F(X11SurfaceTest, RefusesWindowsItCannotDrawInto)
{
    XSetWindowAttributes none{};
    const Window inputOnly = XCreateWindow(host_, DefaultRootWindow(host_), 0, 0, 10, 10, 0, 0, InputOnly,
                                           CopyFromParent, 0, &none);
    const Window gone = createWindow(10, 10);
    XDestroyWindow(host_, gone);
    XSync(host_, False);
    struct Row {
        Window window;
        std::string message;
    };
    char goneName[32];
    std::snprintf(goneName, sizeof goneName, "0x%lx", gone);
    char inputOnlyName[32];
    std::snprintf(inputOnlyName, sizeof inputOnlyName, "0x%lx", inputOnly);
    const Row rows[] = {
        {gone, std::string("the window ") + goneName + " does not exist"},
        {inputOnly, std::string("the window ") + inputOnlyName + " is input-only: it has no pixels to draw into"},
    };
    for (const Row& row : rows) {
        try {
            X11Surface surface(saver_, row.window);
            ADD_FAILURE() << "accepted " << row.message;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), row.message);
        }
    }
}

// A 32-bit window (a compositing host's ARGB visual) gets the colours and an opaque alpha.
TEST_F(X11SurfaceTest, DrawsIntoThirtyTwoBitWindowsOpaque)
{
    XVisualInfo info;
    ASSERT_TRUE(XMatchVisualInfo(host_, DefaultScreen(host_), 32, TrueColor, &info)) << "no 32-bit visual";
    XSetWindowAttributes set{};
    set.colormap = XCreateColormap(host_, DefaultRootWindow(host_), info.visual, AllocNone);
    const Window window = XCreateWindow(host_, DefaultRootWindow(host_), 0, 0, 200, 150, 0, 32, InputOutput,
                                        info.visual, CWColormap | CWBorderPixel | CWBackPixel, &set);
    XMapWindow(host_, window);
    XSync(host_, False);
    for (const Transfer transfer : {Transfer::Auto, Transfer::Connection}) {
        X11Surface surface(saver_, window, transfer);
        EXPECT_EQ(surface.drawingBuffer(200, 150), nullptr); // its alpha needs setting on the way
        const BitmapXrgb frame = patternFrame(200, 150, transfer == Transfer::Auto ? 1 : 2);
        surface.present(frame);
        EXPECT_EQ(mismatches(window, frame, frame.rect()), 0);
        XImage* image = XGetImage(host_, window, 0, 0, 200, 150, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        int transparent = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                transparent += (XGetPixel(image, x, y) >> 24) != 0xFF;
        XDestroyImage(image);
        EXPECT_EQ(transparent, 0);
    }
}

// From a preview in a settings dialog to a 4K screen.
class X11SurfaceSizeTest : public X11SurfaceTest {
protected:
    X11SurfaceSizeTest() : X11SurfaceTest(3840, 2160) {}
};

TEST_F(X11SurfaceSizeTest, PresentsEverySizeFromPreviewTo4K)
{
    for (const auto& [width, height] : {std::pair{200, 150}, std::pair{1920, 1080}, std::pair{3840, 2160}})
        for (const Transfer transfer : {Transfer::Auto, Transfer::Connection}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) +
                         (transfer == Transfer::Auto ? " shared" : " connection"));
            const Window window = createWindow(width, height);
            X11Surface surface(saver_, window, transfer);
            const BitmapXrgb frame = patternFrame(width, height, std::uint32_t(width) + int(transfer));
            surface.present(frame);
            std::string where;
            EXPECT_EQ(mismatches(window, frame, frame.rect(), &where), 0) << "first at " << where;
            XDestroyWindow(host_, window);
        }
}

} // namespace
} // namespace vistrel
