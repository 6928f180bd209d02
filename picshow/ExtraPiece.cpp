#include "picshow/ExtraPiece.h"

#include "picshow/MirrorStretchCopy.h"
#include "platform/raster/Copy.h"

namespace vistrel {

namespace {
void invalidate(const Frame& f, const Rect& area)
{
    if (f.invalidateArea)
        f.invalidateArea(area);
}
} // namespace

void drawExtraPiece(Frame& f, const Rect& to, const Rect& from)
{
    StretchBlt(f.Screen, to, f.NewPic, from);
    invalidate(f, to);
}

void drawPartOfInPlacePiece(Frame& f, const Rect& piece, const Rect& part)
{
    StretchBlt(f.Screen, part, f.NewPic, part);
    invalidate(f, piece);
}

void drawMirroredPiece(Frame& f, const Rect& to, const Rect& from, bool mirrorX, bool mirrorY)
{
    MirrorStretchCopy(f.Screen, to, f.NewPic, from, mirrorX, mirrorY);
    invalidate(f, to);
}

} // namespace vistrel
