#include "picshow/FrameBuilder.h"

#include "picshow/ExtraPiece.h"
#include "picshow/StyleCatalogue.h"
#include "platform/raster/Arith.h"
#include "platform/raster/Copy.h"
#include "platform/raster/FrameCopy.h"
#include "platform/raster/FrameMerge.h"

#include <vector>

namespace vistrel {

namespace {

// Whether a stretching copy from `from` paints every pixel of `to`: it does when its
// source lies inside NewPic.
bool paintsWhole(const Frame& f, const Rect& to, const Rect& from)
{
    return !to.isEmpty() && !from.isEmpty() && IntersectRect(from, f.NewPic.rect()) == from;
}

// What a rectangle style's extra pieces and, when there is one, its final copy paint
// over entirely. A mirrored piece paints its `to` and two columns or rows more.
Region paintedByRectangleStyle(const Frame& f, bool finalCopy)
{
    std::vector<Rect> painted;
    for (const ExtraPiece& p : f.pieces)
        if (paintsWhole(f, p.to, p.from))
            painted.push_back(p.to);
    if (finalCopy && paintsWhole(f, f.Dst, f.Src))
        painted.push_back(f.Dst);
    return Region::fromRects(painted);
}

// What the style will paint over entirely, so OldPic need not be restored there.
Region paintedByStyle(const StyleEntry& entry, const Frame& f, bool finalCopy)
{
    if (entry.kind == StyleKind::Rectangle)
        return paintedByRectangleStyle(f, finalCopy);
    return entry.painted ? entry.painted(f) : Region{};
}

// Whether a handler started another transition, which resized Screen: the frame it
// was called from is then over.
bool screenResized(const FrameInputs& in)
{
    return in.Screen.width() != in.NewPic.width() || in.Screen.height() != in.NewPic.height();
}

} // namespace

Frame frameNotation(Bitmap24& screen, const Bitmap24& newPic, int progress, int step)
{
    Frame f{.Dst = {},
            .Src = {},
            .pieces = {},
            .Screen = screen,
            .NewPic = newPic,
            .region = {},
            .invalidateArea = {}};
    f.W = newPic.width();
    f.H = newPic.height();
    f.P = progress;
    if (f.W < f.H) {
        f.Y = MulDiv(f.H, f.P, 100);
        f.X = MulDiv(f.Y, f.W, f.H);
        f.L = f.H;
    } else {
        f.X = MulDiv(f.W, f.P, 100);
        f.Y = MulDiv(f.X, f.H, f.W);
        f.L = f.W;
    }
    f.K = MulDiv(f.L, step, 90);
    f.Dst = {0, 0, f.W, f.H};
    f.Src = f.Dst;
    return f;
}

bool ComposeFrame(const FrameInputs& in, int& progress)
{
    // A handler that draws before the frame is shown OldPic whole; the style and step it
    // may set apply to this frame, so they are read after it.
    if (in.onBeforeNewFrame) {
        CopyFrame(in.Screen, in.OldPic);
        in.onBeforeNewFrame(in.NewPic, in.Screen);
        if (screenResized(in))
            return false;
    }
    Frame f = frameNotation(in.Screen, in.NewPic, progress, in.step);
    f.invalidateArea = in.invalidateArea;
    const bool catalogued = in.style != 0 && in.style <= kLastStyle;
    const StyleEntry* entry = catalogued ? &styleEntry(in.style) : nullptr;

    // Rectangle and region styles only work out what to show, so they go first. Without
    // a before-frame handler OldPic is restored only where it will show: what a rectangle
    // style's pieces and final copy will paint, like what some drawing styles say they
    // will paint, is left out, and a region frame is OldPic and NewPic merged in one pass.
    const bool worksOut = entry && entry->kind != StyleKind::Direct;
    if (worksOut)
        entry->step(f);
    const bool finalCopy = progress > 0 && progress < 100;
    const bool merged = worksOut && entry->kind == StyleKind::Region && f.region && finalCopy &&
                        !in.onBeforeNewFrame;
    if (merged)
        MergeThroughRegion(in.Screen, in.OldPic, in.NewPic, *f.region);
    else if (!in.onBeforeNewFrame)
        CopyFrame(in.Screen, in.OldPic, entry ? paintedByStyle(*entry, f, finalCopy) : Region{});
    if (in.style > kLastStyle)
        return false;

    StyleKind kind = StyleKind::Direct;
    if (in.style == 0) {
        if (in.onCustomDraw) {
            in.onCustomDraw(in.NewPic, in.Screen);
            if (screenResized(in))
                return false;
        } else if (in.reverse) {
            // A reverse run ends at 0; stepping down from a forced 100 would never end.
            progress = 0;
        } else {
            CopyFrame(in.Screen, in.NewPic);
            progress = 100;
        }
    } else {
        kind = entry->kind;
        if (!worksOut)
            entry->step(f);
    }
    drawExtraPieces(f);

    if (progress == 100) {
        CopyFrame(in.Screen, in.NewPic);
    } else if (progress > 0) {
        if (kind == StyleKind::Rectangle)
            StretchBlt(in.Screen, f.Dst, in.NewPic, f.Src);
        else if (kind == StyleKind::Region && f.region && !merged)
            CopyThroughRegion(in.Screen, in.NewPic, *f.region);
    }
    f.region.reset();

    if (in.invalidateArea)
        in.invalidateArea(f.Dst);
    if (in.onAfterNewFrame)
        in.onAfterNewFrame(in.NewPic, in.Screen);
    return true;
}

} // namespace vistrel
