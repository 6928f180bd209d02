#include "picshow/ExtraPiece.h"

#include "picshow/MirrorStretchCopy.h"
#include "platform/raster/Copy.h"

namespace vistrel {

void addExtraPiece(Frame& f, const Rect& to, const Rect& from)
{
    f.pieces.push_back({.to = to, .from = from, .invalidated = to});
}

void addPartOfInPlacePiece(Frame& f, const Rect& piece, const Rect& part)
{
    f.pieces.push_back({.to = part, .from = part, .invalidated = piece});
}

void addMirroredPiece(Frame& f, const Rect& to, const Rect& from, bool mirrorX, bool mirrorY)
{
    // The mirrored copy paints two columns (rows) past `to`, which must be repainted too.
    Rect painted = to;
    if (mirrorX && !to.isEmpty())
        painted.right += 2;
    if (mirrorY && !to.isEmpty())
        painted.bottom += 2;
    f.pieces.push_back(
        {.to = to, .from = from, .invalidated = painted, .mirrorX = mirrorX, .mirrorY = mirrorY});
}

void drawExtraPieces(Frame& f)
{
    for (const ExtraPiece& p : f.pieces) {
        if (p.mirrorX || p.mirrorY)
            MirrorStretchCopy(f.Screen, p.to, f.NewPic, p.from, p.mirrorX, p.mirrorY);
        else
            StretchBlt(f.Screen, p.to, f.NewPic, p.from);
        if (f.invalidateArea)
            f.invalidateArea(p.invalidated);
    }
}

} // namespace vistrel
