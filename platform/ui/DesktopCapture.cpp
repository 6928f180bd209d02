#include "platform/ui/DesktopCapture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>

namespace vistrel {

namespace {

// One pass from 32-bit 0x00RRGGBB rows into our blue-green-red rows: a screen-sized
// capture is large, so there is no intermediate image.
template <typename RowAt>
Bitmap24 fromXrgbRows(int width, int height, RowAt rowAt)
{
    Bitmap24 bitmap = Bitmap24::uninitialized(width, height); // every pixel is written below
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* from = rowAt(y);
        std::uint8_t* to = bitmap.row(y);
        for (int x = 0; x < width; ++x, to += 3) {
            const std::uint32_t p = from[x];
            to[0] = std::uint8_t(p);
            to[1] = std::uint8_t(p >> 8);
            to[2] = std::uint8_t(p >> 16);
        }
    }
    return bitmap;
}

// On an X server with shared memory the server writes the screen straight into our
// memory; through the socket a full screen takes several times as long, and the
// capture is part of the wait for the show's first picture.
std::optional<Bitmap24> captureThroughSharedMemory(const QRect& area)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return std::nullopt;
    std::optional<Bitmap24> result;
    const int screen = DefaultScreen(display);
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    if (XShmQueryExtension(display) && DefaultDepth(display, screen) >= 24)
        image = XShmCreateImage(display, DefaultVisual(display, screen), unsigned(DefaultDepth(display, screen)),
                                ZPixmap, nullptr, &segment, unsigned(area.width()), unsigned(area.height()));
    if (image && image->bits_per_pixel == 32) {
        segment.shmid = shmget(IPC_PRIVATE, std::size_t(image->bytes_per_line) * image->height, IPC_CREAT | 0600);
        void* memory = segment.shmid >= 0 ? shmat(segment.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
        if (memory != reinterpret_cast<void*>(-1)) {
            segment.shmaddr = image->data = static_cast<char*>(memory);
            segment.readOnly = False;
            if (XShmAttach(display, &segment) &&
                XShmGetImage(display, DefaultRootWindow(display), image, area.x(), area.y(), AllPlanes)) {
                result = fromXrgbRows(area.width(), area.height(), [image](int y) {
                    return reinterpret_cast<const std::uint32_t*>(image->data + std::size_t(y) * image->bytes_per_line);
                });
                XShmDetach(display, &segment);
                XSync(display, False);
            }
            shmdt(memory);
        }
        if (segment.shmid >= 0)
            shmctl(segment.shmid, IPC_RMID, nullptr);
        image->data = nullptr;
    }
    if (image)
        XDestroyImage(image);
    XCloseDisplay(display);
    return result;
}

// The whole of the screen: Qt places the desktop's window 0 at the screen's own origin.
Bitmap24 captureThroughQt(QScreen& screen)
{
    QImage image = screen.grabWindow(0).toImage();
    if (image.isNull())
        return {};
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    return fromXrgbRows(image.width(), image.height(), [&image](int y) {
        return reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    });
}

} // namespace

Bitmap24 CaptureDesktop(QScreen& screen)
{
    // Wayland lets no client read the screen; the user hears of it once, however many
    // screens the show covers.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        static bool told = false;
        if (!std::exchange(told, true))
            std::fprintf(stderr, "%s: Wayland lets no program read the screen: the background colour stands in "
                                 "for the desktop\n",
                         program_invocation_short_name);
        return {};
    }
    const QRect area = screen.geometry();
    if (std::optional<Bitmap24> shared = captureThroughSharedMemory(area))
        return std::move(*shared);
    return captureThroughQt(screen);
}

} // namespace vistrel
