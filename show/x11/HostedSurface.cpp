#include "show/x11/HostedSurface.h"

#include "show/x11/HostedThreads.h"

#include <algorithm>

namespace vistrel {

namespace {

// More areas than this are painted as the one box around them: a frame's pieces are few,
// and a long list of small puts costs more than one larger one.
constexpr std::size_t kMaxPendingAreas = 16;

bool contains(const Rect& outer, const Rect& inner)
{
    return IntersectRect(outer, inner) == inner;
}

Rect boundingBox(const std::vector<Rect>& areas)
{
    Rect box = areas.front();
    for (const Rect& r : areas)
        box = {std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
               std::max(box.bottom, r.bottom)};
    return box;
}

} // namespace

HostedSurface::HostedSurface(X11Surface& window, std::function<void(const std::string&)> report)
    : window_(window), report_(std::move(report)), show_(std::make_unique<TPicShow>(static_cast<PicShowHost&>(*this)))
{
    show_->SetAlign(alClient);
    show_->SetBounds(0, 0, window.width(), window.height());
}

HostedSurface::~HostedSurface()
{
    // Destroying the component ends a running transition, whose completion must not
    // reach a show that is already gone.
    show_->OnComplete = nullptr;
    show_.reset();
}

void HostedSurface::paintNow()
{
    invalidate(show_->ClientRect());
    paintPending();
}

void HostedSurface::endShow()
{
    if (onEnd_)
        onEnd_();
}

X11Surface::Changes HostedSurface::followWindow()
{
    const X11Surface::Changes changes = window_.processEvents();
    if (changes.resized)
        show_->SetBounds(0, 0, window_.width(), window_.height());
    if (!changes.exposed.isEmpty())
        invalidate(changes.exposed);
    if (changes.mapChanged && window_.isMapped())
        invalidate(show_->ClientRect());
    return changes;
}

void HostedSurface::paintPending()
{
    if (pending_.empty())
        return;
    const std::vector<Rect> areas = std::move(pending_);
    pending_.clear();
    show_->WMPaint(areas);
}

void HostedSurface::invalidate(const Rect& area)
{
    const Rect clipped = IntersectRect(area, show_->ClientRect());
    if (clipped.isEmpty() || std::any_of(pending_.begin(), pending_.end(),
                                         [&](const Rect& r) { return contains(r, clipped); }))
        return;
    std::erase_if(pending_, [&](const Rect& r) { return contains(clipped, r); });
    pending_.push_back(clipped);
    if (pending_.size() > kMaxPendingAreas)
        pending_ = {boundingBox(pending_)};
}

void HostedSurface::present(const BitmapXrgb& buffer, std::span<const Rect> areas)
{
    window_.present(buffer, areas);
}

ThreadServices& HostedSurface::threads()
{
    return HostedThreads::instance();
}

} // namespace vistrel
