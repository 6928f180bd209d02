#include "platform/x11/StagingImage.h"

#include "platform/x11/XErrorTrap.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace vistrel {

namespace {

constexpr int kNativeByteOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;

} // namespace

StagingImage::StagingImage(Display* display, Visual* visual, int depth, int width, int height,
                           std::uint32_t alphaBits, bool trySharedMemory)
    : display_(display), width_(width), height_(height), alphaBits_(alphaBits)
{
    shared_ = trySharedMemory && XShmQueryExtension(display) && attachShared(visual, depth);
    if (!shared_)
        createPlain(visual, depth);
    else if (alphaBits_ == 0 && std::size_t(image_->bytes_per_line) == BitmapXrgb::strideFor(width_))
        drawing_ = BitmapXrgb::borrowing(reinterpret_cast<std::uint32_t*>(image_->data), width_, height_);
}

StagingImage::~StagingImage()
{
    if (shared_) {
        waitForServer();
        XShmDetach(display_, &segment_);
        XSync(display_, False);
        shmdt(segment_.shmaddr);
    }
    if (image_) {
        image_->data = nullptr; // the pixels are ours (segment or array), not Xlib's to free
        XDestroyImage(image_);
    }
}

// The server maps the segment itself, so the pixels must be laid out as it expects: a
// server of the other byte order is refused here and served through the connection.
bool StagingImage::attachShared(Visual* visual, int depth)
{
    image_ = XShmCreateImage(display_, visual, unsigned(depth), ZPixmap, nullptr, &segment_, unsigned(width_),
                             unsigned(height_));
    if (!image_)
        return false;
    bool attached = false;
    if (image_->bits_per_pixel == 32 && image_->byte_order == kNativeByteOrder) {
        segment_.shmid = shmget(IPC_PRIVATE, std::size_t(image_->bytes_per_line) * std::size_t(height_),
                                IPC_CREAT | 0600);
        void* memory = segment_.shmid >= 0 ? shmat(segment_.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
        if (memory != reinterpret_cast<void*>(-1)) {
            // The first frame would fault the segment in page by page (shared memory
            // takes no huge pages); populated in one call it starts sooner.
            madvise(memory, std::size_t(image_->bytes_per_line) * std::size_t(height_), MADV_POPULATE_WRITE);
            segment_.shmaddr = image_->data = static_cast<char*>(memory);
            segment_.readOnly = True;
            // Earlier requests' errors belong to the caller; after this sync only the
            // attach can fail (BadAccess from a server on another machine).
            XSync(display_, False);
            const XErrorTrap trap(display_);
            if (XShmAttach(display_, &segment_)) {
                XSync(display_, False);
                attached = trap.count() == 0;
            }
            if (!attached)
                shmdt(memory);
        }
        if (segment_.shmid >= 0)
            shmctl(segment_.shmid, IPC_RMID, nullptr); // freed once both sides detach
    }
    if (!attached) {
        image_->data = nullptr;
        XDestroyImage(image_);
        image_ = nullptr;
    }
    return attached;
}

void StagingImage::createPlain(Visual* visual, int depth)
{
    plainPixels_ = std::make_unique_for_overwrite<std::uint32_t[]>(std::size_t(width_) * std::size_t(height_));
    image_ = XCreateImage(display_, visual, unsigned(depth), ZPixmap, 0, reinterpret_cast<char*>(plainPixels_.get()),
                          unsigned(width_), unsigned(height_), 32, width_ * 4);
    if (!image_)
        throw std::bad_alloc();
    // The pixels are in this machine's order; Xlib swaps them for a server of the other.
    image_->byte_order = kNativeByteOrder;
}

BitmapXrgb* StagingImage::drawingBuffer()
{
    if (drawing_.isEmpty())
        return nullptr;
    waitForServer();
    return &drawing_;
}

void StagingImage::put(const BitmapXrgb& frame, std::span<const Rect> areas, Drawable drawable, GC gc)
{
    waitForServer();
    const Rect bounds = IntersectRect(frame.rect(), {0, 0, width_, height_});
    for (const Rect& area : areas) {
        const Rect part = IntersectRect(area, bounds);
        if (part.isEmpty())
            continue;
        if (&frame != &drawing_)
            copy(frame, part);
        if (shared_)
            XShmPutImage(display_, drawable, gc, image_, part.left, part.top, part.left, part.top,
                         unsigned(part.width()), unsigned(part.height()), False);
        else
            XPutImage(display_, drawable, gc, image_, part.left, part.top, part.left, part.top,
                      unsigned(part.width()), unsigned(part.height()));
    }
    XFlush(display_);
    serverReading_ = shared_;
}

void StagingImage::copy(const BitmapXrgb& frame, const Rect& area)
{
    const std::size_t count = std::size_t(area.width());
    for (int y = area.top; y < area.bottom; ++y) {
        const std::uint32_t* from = frame.row(y) + area.left;
        auto* to = reinterpret_cast<std::uint32_t*>(image_->data + std::size_t(y) * image_->bytes_per_line) + area.left;
        if (alphaBits_ == 0)
            std::memcpy(to, from, count * 4);
        else
            std::transform(from, from + count, to, [this](std::uint32_t p) { return p | alphaBits_; });
    }
}

// The server reads a shared segment while it executes the put, after XShmPutImage has
// returned; writing the next frame into it before then would tear the last one.
void StagingImage::waitForServer()
{
    if (serverReading_)
        XSync(display_, False);
    serverReading_ = false;
}

} // namespace vistrel
