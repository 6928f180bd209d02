#pragma once

#include "picshow/ThreadServices.h"
#include "platform/raster/Bitmap.h"
#include "platform/raster/Rect.h"

#include <span>
#include <string>

namespace vistrel {

// What the windowless transition component asks of the window it lives on. The Qt
// widget adapter implements it for the program, a recording host for the tests.
// Every call but threads() comes on the main thread.
class PicShowHost {
public:
    virtual ~PicShowHost() = default;

    // Marks `area` (parent coordinates) for repainting, without erasing.
    virtual void invalidate(const Rect& area) = 0;
    // Paints every invalid area before returning (the immediate update).
    virtual void updateNow() = 0;
    // A width x height buffer Paint may compose into instead of its own, for a platform
    // whose display reads it directly (a shared-memory image), or null. It keeps what
    // was painted into it; writing into it must not disturb a frame still on its way.
    virtual BitmapXrgb* paintBuffer(int /*width*/, int /*height*/) { return nullptr; }
    // Puts `areas` (client coordinates) of the composed client buffer on screen; called
    // by Paint while the platform's paint path runs.
    virtual void present(const BitmapXrgb& buffer, std::span<const Rect> areas) = 0;
    // The component changed its own position or size (AdjustClientSize, SetBounds).
    virtual void boundsChanged(const Rect& bounds) = 0;
    // A frame failed while a worker drove the transition; the transition has ended.
    virtual void reportFailure(const std::string& message) = 0;
    virtual ThreadServices& threads() = 0;
};

} // namespace vistrel
