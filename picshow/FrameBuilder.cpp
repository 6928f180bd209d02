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

// Between the first and the last frame: only then does a style's final copy show.
bool midway(int progress) { return progress > 0 && progress < 100; }

// Whether a handler started another transition, which resized Screen: the frame it
// was called from is then over.
bool screenResized(const FrameInputs& in)
{
    return in.Screen.width() != in.NewPic.width() || in.Screen.height() != in.NewPic.height();
}

// A handler that draws before the frame is shown OldPic whole. Returns whether the
// frame goes on.
bool drawBeforeFrame(const FrameInputs& in)
{
    CopyFrame(in.Screen, in.OldPic);
    in.onBeforeNewFrame(in.NewPic, in.Screen);
    return !screenResized(in);
}

// Whether a stretching copy from `from` paints every pixel of `to`: it does when its
// source lies inside NewPic.
bool paintsWhole(const FrameInputs& in, const Rect& to, const Rect& from)
{
    return !to.isEmpty() && !from.isEmpty() && IntersectRect(from, in.NewPic.rect()) == from;
}

// What a style will paint over entirely, so OldPic need not be restored there: a
// rectangle style's extra pieces and, when there is one, its final copy (a mirrored
// piece paints its `to` and two columns or rows more); what a whole-frame style said.
Region paintedBy(const FrameInputs& in, const RectangleResult& r, int progress)
{
    std::vector<Rect> painted;
    for (const ExtraPiece& p : r.pieces)
        if (paintsWhole(in, p.to, p.from))
            painted.push_back(p.to);
    if (midway(progress) && paintsWhole(in, r.Dst, r.Src))
        painted.push_back(r.Dst);
    return Region::fromRects(painted);
}
Region paintedBy(const FrameInputs&, const RegionResult&, int) { return {}; }
Region paintedBy(const FrameInputs&, const WholeFrameResult& r, int) { return r.painted; }

// A region frame is OldPic and NewPic merged in one pass, unless a before-frame handler
// drew over OldPic or the frame shows one picture whole.
const Region* mergedRegion(const FrameInputs& in, const StyleResult& result, int progress)
{
    const auto* r = std::get_if<RegionResult>(&result);
    return r && midway(progress) && !in.onBeforeNewFrame ? &r->shown : nullptr;
}

// A rectangle frame that shows NewPic in place and nothing else, in part of each of its
// rows (a wipe along X or both axes), is merged with OldPic in one pass as the region of
// its rectangle, unless a before-frame handler drew over OldPic or the frame shows one
// picture whole. Whole rows (a wipe along Y) copy faster as runs of rows, and a slide or
// a scaled frame copies or gathers into the lines that restoring OldPic around it leaves
// in the cache.
bool composedInOnePass(const FrameInputs& in, const RectangleResult& r, int progress)
{
    return midway(progress) && !in.onBeforeNewFrame && r.pieces.empty() && r.Src == r.Dst && r.Dst.width() > 0
        && r.Dst.height() > 0 && (r.Dst.left > 0 || r.Dst.right < in.Screen.width());
}
const RectangleResult* onePassRectangle(const FrameInputs& in, const StyleResult& result, int progress)
{
    const auto* r = std::get_if<RectangleResult>(&result);
    return r && composedInOnePass(in, *r, progress) ? r : nullptr;
}

// OldPic outside what is painted next: only where Screen may differ from it, when that
// is known.
void restoreAround(const FrameInputs& in, const Region& paintedNext)
{
    if (in.differsFromOldPic)
        CopyThroughRegion(in.Screen, in.OldPic, *in.differsFromOldPic - paintedNext);
    else
        CopyFrame(in.Screen, in.OldPic, paintedNext);
}

// OldPic with NewPic through `shown`. Where Screen is known to differ from OldPic only
// in places, those are restored and NewPic is copied through `shown`, which touches no
// more pixels than merging the two pictures over the whole frame in one pass.
void showThroughRegion(const FrameInputs& in, const Region& shown)
{
    if (in.differsFromOldPic) {
        restoreAround(in, shown);
        CopyThroughRegion(in.Screen, in.NewPic, shown);
    } else {
        MergeThroughRegion(in.Screen, in.OldPic, in.NewPic, shown);
    }
}

// OldPic where the style's result will show it. A before-frame handler has had it
// restored whole already.
void restoreOldPicture(const FrameInputs& in, const StyleResult& result, int progress)
{
    if (in.onBeforeNewFrame)
        return;
    if (const Region* merged = mergedRegion(in, result, progress))
        showThroughRegion(in, *merged);
    else if (const RectangleResult* r = onePassRectangle(in, result, progress))
        showThroughRegion(in, Region::rect(r->Dst.left, r->Dst.top, r->Dst.right, r->Dst.bottom));
    else
        restoreAround(in, std::visit([&](const auto& r) { return paintedBy(in, r, progress); }, result));
}

// NewPic where the style's result shows it, before the last frame's whole copy. Each
// returns whether the frame goes on.
bool showResult(const Frame& f, const RectangleResult& r, int progress)
{
    drawExtraPieces(f.in, r.pieces);
    if (midway(progress) && !composedInOnePass(f.in, r, progress))
        StretchBlt(f.in.Screen, r.Dst, f.in.NewPic, r.Src);
    return true;
}
bool showResult(const Frame& f, const RegionResult& r, int progress)
{
    // Merged with OldPic already, unless a before-frame handler drew over OldPic.
    if (midway(progress) && f.in.onBeforeNewFrame)
        CopyThroughRegion(f.in.Screen, f.in.NewPic, r.shown);
    return true;
}
bool showResult(const Frame& f, const WholeFrameResult& r, int& progress)
{
    if (r.draw) {
        r.draw(f);
        if (screenResized(f.in))
            return false;
    }
    if (r.endsAt)
        progress = *r.endsAt;
    return true;
}

// What changed in Screen besides the extra pieces: a rectangle style's final copy, a
// region style's region between the first and the last frame (Screen is OldPic outside
// it, as it was outside the last frame's areas, which the component invalidates where
// this frame's do not cover them), or the whole frame.
Rect changedArea(const Frame& f, const StyleResult& result, int progress)
{
    if (const auto* r = std::get_if<RectangleResult>(&result))
        return r->Dst;
    if (const auto* r = std::get_if<RegionResult>(&result); r && midway(progress))
        return r->shown.bounds();
    return {0, 0, f.W, f.H};
}

// Where the frame drew something other than OldPic: a rectangle style's extra pieces and
// final copy, a region style's region between the first and the last frame, what a
// whole-frame style paints; the whole frame where a handler may have drawn anywhere.
Region drawnOverOldPicture(const Frame& f, const StyleResult& result, int progress)
{
    const Region whole = Region::rect(0, 0, f.W, f.H);
    if (progress == 100 || f.in.onBeforeNewFrame || f.in.onCustomDraw || f.in.onAfterNewFrame)
        return whole;
    if (const auto* r = std::get_if<RectangleResult>(&result)) {
        std::vector<Rect> drawn;
        for (const ExtraPiece& p : r->pieces)
            drawn.push_back(p.invalidated);
        if (midway(progress))
            drawn.push_back(r->Dst);
        return Region::fromRects(drawn) & whole;
    }
    if (const auto* r = std::get_if<RegionResult>(&result))
        return midway(progress) ? r->shown & whole : Region();
    return std::get<WholeFrameResult>(result).painted & whole;
}

// A frame that ends early may have drawn anywhere.
bool endedEarly(const FrameInputs& in)
{
    if (in.drawnOver)
        *in.drawnOver = Region::rect(0, 0, in.Screen.width(), in.Screen.height());
    return false;
}

} // namespace

FrameNotation frameNotation(int width, int height, int progress, int step)
{
    FrameNotation n{.W = width, .H = height, .P = progress};
    if (n.W < n.H) {
        n.Y = MulDiv(n.H, n.P, 100);
        n.X = MulDiv(n.Y, n.W, n.H);
        n.L = n.H;
    } else {
        n.X = MulDiv(n.W, n.P, 100);
        n.Y = MulDiv(n.X, n.H, n.W);
        n.L = n.W;
    }
    n.K = MulDiv(n.L, step, 90);
    return n;
}

bool ComposeFrame(const FrameInputs& in, int& progress)
{
    // The style and step a before-frame handler sets apply to this frame, so they are
    // read after it.
    if (in.onBeforeNewFrame && !drawBeforeFrame(in))
        return endedEarly(in);
    if (in.style > kLastStyle) {
        if (!in.onBeforeNewFrame)
            CopyFrame(in.Screen, in.OldPic);
        return endedEarly(in);
    }
    const Frame f{frameNotation(in.NewPic.width(), in.NewPic.height(), progress, in.step), in};
    // Every style works out its frame before OldPic is restored, so that OldPic is
    // restored only where it will show.
    const StyleResult result = styleEntry(in.style)(f);
    restoreOldPicture(in, result, progress);
    if (!std::visit([&](const auto& r) { return showResult(f, r, progress); }, result))
        return endedEarly(in);
    if (progress == 100)
        CopyFrame(in.Screen, in.NewPic);
    if (in.drawnOver)
        *in.drawnOver = drawnOverOldPicture(f, result, progress);

    if (in.invalidateArea)
        in.invalidateArea(changedArea(f, result, progress));
    if (in.onAfterNewFrame)
        in.onAfterNewFrame(in.NewPic, in.Screen);
    return true;
}

} // namespace vistrel
