#include "picshow/FrameBuilder.h"

#include "picshow/StyleCatalogue.h"
#include "platform/raster/Arith.h"
#include "platform/raster/Copy.h"

#include <cstring>

namespace vistrel {

namespace {

void copyWhole(Bitmap24& target, const Bitmap24& source)
{
    std::memcpy(target.bits(), source.bits(), source.stride() * source.height());
}

} // namespace

Frame frameNotation(Bitmap24& screen, const Bitmap24& newPic, int progress, int step)
{
    Frame f{.Dst = {}, .Src = {}, .Screen = screen, .NewPic = newPic, .region = {}, .invalidateArea = {}};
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
    copyWhole(in.Screen, in.OldPic);
    if (in.onBeforeNewFrame)
        in.onBeforeNewFrame(in.NewPic, in.Screen);

    Frame f = frameNotation(in.Screen, in.NewPic, progress, in.step);
    f.invalidateArea = in.invalidateArea;
    if (in.style > kLastStyle)
        return false;

    StyleKind kind = StyleKind::Direct;
    if (in.style == 0) {
        if (in.onCustomDraw) {
            in.onCustomDraw(in.NewPic, in.Screen);
        } else if (in.reverse) {
            // A reverse run ends at 0; stepping down from a forced 100 would never end.
            progress = 0;
        } else {
            copyWhole(in.Screen, in.NewPic);
            progress = 100;
        }
    } else {
        const StyleEntry& entry = styleEntry(in.style);
        kind = entry.kind;
        entry.step(f);
    }

    if (progress == 100) {
        copyWhole(in.Screen, in.NewPic);
    } else if (progress > 0) {
        if (kind == StyleKind::Rectangle)
            StretchBlt(in.Screen, f.Dst, in.NewPic, f.Src);
        else if (kind == StyleKind::Region && f.region)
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
