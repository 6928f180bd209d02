#pragma once

#include "platform/raster/Bitmap.h"
#include "platform/raster/Rect.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <memory>
#include <span>

namespace vistrel {

// The image a frame passes through on its way into a window, the window's size, in the
// window's 32-bit pixel format: a shared-memory segment the server reads directly
// (MIT-SHM), or plain memory whose pixels travel through the connection. X11Surface's
// helper; its header is Xlib's business, not its users'.
class StagingImage {
public:
    // Shared memory when `trySharedMemory` and the server accepts the segment (a remote
    // server does not), plain memory otherwise. `alphaBits` are set in every pixel
    // (the alpha channel of a 32-bit visual, or 0).
    StagingImage(Display* display, Visual* visual, int depth, int width, int height, std::uint32_t alphaBits,
                 bool trySharedMemory);
    ~StagingImage();
    StagingImage(const StagingImage&) = delete;
    StagingImage& operator=(const StagingImage&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool isShared() const { return shared_; }

    // The image itself as a bitmap to draw a frame into, when the server reads its pixels
    // as they are (shared memory, no alpha bits to add); null otherwise. Waits until the
    // server has read the last put, so the caller may write at once.
    BitmapXrgb* drawingBuffer();

    // Copies `areas` of `frame` (clipped to the frame and this image; no copy when
    // `frame` is the drawing buffer) and puts them at the same place in `drawable`. A
    // shared put is read by the server later: the next put, the drawing buffer, or the
    // end of the image waits for it first.
    void put(const BitmapXrgb& frame, std::span<const Rect> areas, Drawable drawable, GC gc);

private:
    bool attachShared(Visual* visual, int depth);
    void createPlain(Visual* visual, int depth);
    void copy(const BitmapXrgb& frame, const Rect& area);
    void waitForServer();

    Display* display_;
    int width_;
    int height_;
    std::uint32_t alphaBits_;
    bool shared_ = false;
    bool serverReading_ = false;
    XImage* image_ = nullptr;
    XShmSegmentInfo segment_{};
    BitmapXrgb drawing_; // over the segment, when it can be drawn into
    std::unique_ptr<std::uint32_t[]> plainPixels_;
};

} // namespace vistrel
