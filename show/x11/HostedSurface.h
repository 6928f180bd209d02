#pragma once

#include "picshow/PicShow.h"
#include "picshow/PicShowHost.h"
#include "platform/x11/X11Surface.h"
#include "show/ShowSurface.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vistrel {

// The show's surface in a window another program owns: the transition component
// covering the whole window, painted through platform/x11's X11Surface. It follows the
// window's size and exposures; what to do when the window is unmapped or gone is its
// owner's business (followWindow tells).
class HostedSurface final : public ShowSurface, private PicShowHost {
public:
    // `report` says what failed while a worker drove a transition.
    HostedSurface(X11Surface& window, std::function<void(const std::string&)> report);
    ~HostedSurface() override;

    TCustomPicShow& picShow() override { return *show_; }
    void paintNow() override;
    // A host's window shows no caption.
    void showTitle(const std::string&) override {}
    void endShow() override;
    // Called when endShow() is; the host decides when a hosted show ends, so only a
    // failure to go on does.
    void setOnEnd(std::function<void()> onEnd) { onEnd_ = std::move(onEnd); }

    // Reads the window's events: a new size re-fits the component to it, an exposed or
    // newly mapped area is painted again by paintPending().
    X11Surface::Changes followWindow();
    // Paints what the component and the window asked for since the last time.
    void paintPending();

private:
    void invalidate(const Rect& area) override;
    void updateNow() override { paintPending(); }
    BitmapXrgb* paintBuffer(int width, int height) override { return window_.drawingBuffer(width, height); }
    void present(const BitmapXrgb& buffer, std::span<const Rect> areas) override;
    // The component always covers the window; it never moves itself.
    void boundsChanged(const Rect&) override {}
    void reportFailure(const std::string& message) override { report_(message); }
    ThreadServices& threads() override;

    X11Surface& window_;
    std::function<void(const std::string&)> report_;
    std::function<void()> onEnd_;
    std::unique_ptr<TPicShow> show_;
    std::vector<Rect> pending_; // client areas to paint, none inside another
};

} // namespace vistrel
