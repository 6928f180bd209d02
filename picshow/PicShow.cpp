/*
 * Keeps the component's settings, places Screen in the client area and paints it over the
 * background. Setters that affect the look store their value and invalidate through the host;
 * WMPaint then composes the areas it is given into a buffer and presents them. picRect_, Screen's
 * place in the client, is shared by invalidation and painting, so it has to be recalculated before
 * either when the size or centring changes. While painting_ is set, setters do not invalidate, and
 * once destroying_ is set, no invalidation reaches the host.
 */
#include "picshow/PicShow.h"

#include "picshow/AnimateThread.h"
#include "picshow/PicShowGeometry.h"
#include "platform/raster/Arith.h"
#include "platform/raster/Copy.h"
#include "platform/raster/Region.h"

#include <algorithm>
#include <vector>

namespace vistrel {

namespace {

// More rectangles than this are painted as their bounds: each costs a call to the host.
constexpr std::size_t kMostPaintedAreas = 64;

// The areas asked for within the client, as rectangles that do not overlap: a frame's
// pieces and the last frame's areas often do (a closing frame's four bands at their
// corners), and each pixel is painted and presented once.
std::vector<Rect> disjointAreas(std::span<const Rect> invalid, const Rect& client)
{
    // Uniting the rectangles in a region removes overlaps, and the intersection drops what lies
    // outside the client.
    const Region asked =
        Region::fromRects(invalid) & Region::rect(client.left, client.top, client.right, client.bottom);
    std::vector<Rect> areas;
    for (const Region::Band& band : asked.bands())
        for (int i = band.firstSpan; i < band.firstSpan + band.spanCount; ++i) {
            const Span& span = asked.spans()[std::size_t(i)];
            areas.push_back({span.left, band.top, span.right, band.bottom});
        }
    // 64 areas are still painted one by one; 65 become a single rectangle, which may include
    // pixels nobody asked for.
    if (areas.size() > kMostPaintedAreas)
        areas = {asked.bounds()};
    return areas;
}

} // namespace

TCustomPicShow::TCustomPicShow(PicShowHost& host) : host_(host)
{
    // Both pictures report changes through these callbacks, so SetPicture and SetBgPicture need
    // only assign or clear.
    picture_.setOnChange([this] { PictureChanged(); });
    bgPicture_.setOnChange([this] { BgPictureChanged(); });
}

TCustomPicShow::~TCustomPicShow()
{
    // Set before the worker is ended, so that whatever happens during shutdown neither invalidates
    // nor raises OnChange. The worker has to be gone before the members it may use are destroyed.
    destroying_ = true;
    if (animThread_)
        endWorkerForGood();
    // The bitmaps, pictures and buffers are members and go with the component.
}

// Setters ---------------------------------------------------------------------------

void TCustomPicShow::SetPicture(const vistrel::Picture* value)
{
    if (value)
        picture_.assign(*value);
    else
        picture_.clear();
}

void TCustomPicShow::SetBgPicture(const vistrel::Picture* value)
{
    if (value)
        bgPicture_.assign(*value);
    else
        bgPicture_.clear();
}

void TCustomPicShow::SetBgMode(TBackgroundMode value)
{
    if (value == bgMode_)
        return;
    bgMode_ = value;
    if (!bgPicture_.isEmpty() && !painting_)
        invalidateWhole();
}

void TCustomPicShow::SetAutoSize(bool value)
{
    if (value == autoSize_)
        return;
    // Switching this off leaves the current size as it is.
    autoSize_ = value;
    if (value)
        AdjustClientSize();
}

void TCustomPicShow::SetCenter(bool value)
{
    if (value == center_)
        return;
    center_ = value;
    if (picture_.isEmpty())
        return;
    CalcPicRect();
    if (!screen_.isEmpty() && !painting_)
        invalidateWhole();
}

void TCustomPicShow::SetStretch(bool value)
{
    if (value == stretch_)
        return;
    // picRect_ stays valid here, because screenTarget derives the stretched place from it on each
    // use.
    stretch_ = value;
    if (!screen_.isEmpty() && !painting_)
        invalidateWhole();
}

void TCustomPicShow::SetStretchFine(bool value)
{
    if (value == stretchFine_)
        return;
    stretchFine_ = value;
    if (!screen_.isEmpty() && !painting_)
        invalidateWhole();
}

void TCustomPicShow::SetStep(std::uint16_t value)
{
    // Out-of-range values are clamped, not refused: 0 becomes 1 and 250 becomes 100.
    step_ = std::clamp<std::uint16_t>(value, 1, 100);
}

void TCustomPicShow::SetManual(bool value)
{
    if (value == manual_)
        return;
    manual_ = value;
    // When idle, progress goes back to the start of a run, which is 100 in reverse. Leaving manual
    // mode during a transition lets Animate carry on from the progress reached.
    if (!busy_)
        progress_ = reverse_ ? 100 : 0;
    else if (!value)
        runOrEndTransition([this] { Animate(); });
}

void TCustomPicShow::SetColor(Rgb value)
{
    if (value == color_)
        return;
    color_ = value;
    if (!painting_)
        invalidateWhole();
}

void TCustomPicShow::SetBounds(int left, int top, int width, int height)
{
    // A negative size counts as 0, so left 10 with width -5 gives right 10.
    const Rect bounds{left, top, left + std::max(width, 0), top + std::max(height, 0)};
    if (bounds == bounds_)
        return;
    // Compared before bounds_ is overwritten. A mere move needs no new picRect_, which is in
    // client coordinates.
    const bool resized = bounds.width() != bounds_.width() || bounds.height() != bounds_.height();
    bounds_ = bounds;
    host_.boundsChanged(bounds_);
    if (resized)
        sizeChanged();
}

// Picture handling -------------------------------------------------------------------

void TCustomPicShow::PictureChanged()
{
    if (destroying_)
        return;
    // The size is adjusted before OnChange, so a handler already sees the new bounds.
    if (!picture_.isEmpty() && autoSize_)
        AdjustClientSize();
    if (OnChange)
        OnChange(*this);
}

void TCustomPicShow::BgPictureChanged()
{
    if (bgMode_ != bmNone && !painting_)
        invalidateWhole();
}

void TCustomPicShow::AdjustClientSize()
{
    // An aligned component keeps its size even with autoSize_ on.
    if (picture_.isEmpty() || align_ != alNone)
        return;
    SetBounds(Left(), Top(), picture_.width(), picture_.height());
}

void TCustomPicShow::CalcPicRect()
{
    if (screen_.isEmpty())
        return;
    // The size comes from Screen rather than from picture_, which may already hold another
    // picture.
    picRect_ = center_ ? CenterRect(screen_.rect(), ClientRect()) : screen_.rect();
}

void TCustomPicShow::Clear()
{
    // Screen is only ever used on the main thread, so there is no other holder to wait for.
    if (busy_ || screen_.isEmpty())
        return;
    // A running transition still draws into Screen, hence the busy_ test above.
    screen_ = Bitmap24();
    invalidateWhole();
}

void TCustomPicShow::sizeChanged()
{
    if (picture_.isEmpty())
        return;
    CalcPicRect();
    if (!screen_.isEmpty() && !painting_)
        invalidateWhole();
}

// Invalidation and painting ----------------------------------------------------------

Rect TCustomPicShow::screenTarget() const
{
    // Unstretched, Screen stays at picRect_; otherwise it fills the client, or is fitted into it
    // from picRect_ when stretchFine_ is set.
    if (!stretch_)
        return picRect_;
    return stretchFine_ ? FitRect(picRect_, ClientRect()) : ClientRect();
}

// Takes an area in Screen's coordinates, maps it to the client as Paint will draw it, then shifts
// it by Left and Top into the space of bounds_.
void TCustomPicShow::InvalidateArea(Rect area)
{
    if (stretch_) {
        const Rect target = screenTarget();
        const int pw = picRect_.width(), ph = picRect_.height();
        const int tw = target.width(), th = target.height();
        // Edges are scaled rather than sizes, so areas that touch in Screen still touch here. With
        // picRect_ 100 wide and a target 250 wide, column 10 lands 25 from the target's left.
        area = {target.left + ScaledEdge(area.left, pw, tw), target.top + ScaledEdge(area.top, ph, th),
                target.left + ScaledEdge(area.right, pw, tw), target.top + ScaledEdge(area.bottom, ph, th)};
    } else {
        // Without centring picRect_ starts at 0, 0 and no shift is needed. With its left at 20,
        // columns 0 to 10 become 20 to 30.
        if (center_)
            area = area.translated(picRect_.left, picRect_.top);
        area = {std::max(area.left, picRect_.left), std::max(area.top, picRect_.top),
                std::min(area.right, picRect_.right), std::min(area.bottom, picRect_.bottom)};
    }
    if (destroying_)
        return;
    host_.invalidate(area.translated(Left(), Top()));
}

void TCustomPicShow::invalidateWhole()
{
    if (!destroying_)
        host_.invalidate(bounds_);
}

void TCustomPicShow::WMPaint(std::span<const Rect> invalid)
{
    // A paint requested from within a paint, or from another thread, is dropped; painting_ has no
    // lock of its own.
    if (painting_ || !host_.threads().isMainThread())
        return;
    painting_ = true;
    try {
        Paint(invalid);
    } catch (...) {
        // Left set, the flag would turn away every later paint and keep the setters from
        // invalidating.
        painting_ = false;
        throw;
    }
    painting_ = false;
}

void TCustomPicShow::Paint(std::span<const Rect> invalid)
{
    BitmapXrgb& buffer = paintTarget();
    const std::vector<Rect> areas = disjointAreas(invalid, ClientRect());
    const Rect screenArea = screenDrawnArea();
    for (const Rect& limit : areas) {
        // Screen is opaque: under it, colour and background would be painted only to
        // be covered at once (every frame of a full-screen show).
        if (IntersectRect(limit, screenArea) != limit)
            paintBackground(buffer, limit);
        if (!screen_.isEmpty()) {
            if (stretch_)
                DrawBitmapScaled(buffer, screenTarget(), screen_, limit);
            else
                DrawBitmap(buffer, picRect_.left, picRect_.top, screen_, limit);
        }
    }
    // Presented once, after every area has been composed, so the host is not handed a half-painted
    // frame.
    host_.present(buffer, areas);
}

BitmapXrgb& TCustomPicShow::paintTarget()
{
    // A buffer supplied by the host takes precedence; the component's own is sized only when there
    // is none.
    if (BitmapXrgb* shared = host_.paintBuffer(Width(), Height()))
        return *shared;
    paintBuffer_.resize(Width(), Height());
    return paintBuffer_;
}

const BitmapXrgb& TCustomPicShow::PaintBuffer() const
{
    // Makes the same choice as paintTarget but does not resize, so the component's own buffer may
    // still have the size of the last paint.
    const BitmapXrgb* shared = host_.paintBuffer(Width(), Height());
    return shared ? *shared : paintBuffer_;
}

Rect TCustomPicShow::screenDrawnArea() const
{
    // An empty rectangle makes Paint draw the background under every area.
    if (screen_.isEmpty())
        return {};
    if (stretch_)
        return screenTarget();
    // Uses Screen's own size because DrawBitmap draws from picRect_'s corner without scaling; a
    // larger rectangle would leave background unpainted beside it.
    return {picRect_.left, picRect_.top, picRect_.left + screen_.width(), picRect_.top + screen_.height()};
}

void TCustomPicShow::paintBackground(BitmapXrgb& buffer, const Rect& limit)
{
    // The colour goes first because a centred background may not cover the client and bmNone draws
    // nothing over it.
    buffer.fill(limit, color_);
    if (bgPicture_.isEmpty())
        return;
    const Rect client = ClientRect();
    const Bitmap24& bg = bgPicture_.bitmap();
    switch (bgMode_) {
    case bmTiled:
        TileDraw(buffer, client, &bg, limit);
        break;
    case bmStretched:
        DrawBitmapScaled(buffer, client, bg, limit);
        break;
    case bmCentered:
        // A background larger than the client gets a negative origin: 160 in a client of 100
        // starts at -30, losing 30 on each side.
        DrawBitmap(buffer, div(client.width() - bg.width(), 2), div(client.height() - bg.height(), 2), bg,
                   limit);
        break;
    case bmNone:
        break;
    }
}

void TCustomPicShow::WMMouseEnter()
{
    if (OnMouseEnter)
        OnMouseEnter(*this);
}

void TCustomPicShow::WMMouseLeave()
{
    if (OnMouseLeave)
        OnMouseLeave(*this);
}

} // namespace vistrel
