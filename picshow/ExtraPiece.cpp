/*
 * Collects the extra pieces of a frame with the area each one dirties, then draws them from NewPic
 * onto Screen in the order they were added, so later pieces cover earlier ones.
 */
#include "picshow/ExtraPiece.h"

#include "picshow/MirrorStretchCopy.h"
#include "platform/raster/Copy.h"

namespace vistrel {

void addExtraPiece(RectangleResult& r, const Rect& to, const Rect& from)
{
    r.pieces.push_back({.to = to, .from = from, .invalidated = to});
}

// Copies only `part`, at its own place and size, but reports the whole of `piece` for repainting.
void addPartOfInPlacePiece(RectangleResult& r, const Rect& piece, const Rect& part)
{
    r.pieces.push_back({.to = part, .from = part, .invalidated = piece});
}

void addMirroredPiece(RectangleResult& r, const Rect& to, const Rect& from, bool mirrorX, bool mirrorY)
{
    // The mirrored copy paints two columns (rows) past `to`, which must be repainted too.
    Rect painted = to;
    // A `to` spanning columns 10 to 50 is invalidated up to 52; an empty one stays empty.
    if (mirrorX && !to.isEmpty())
        painted.right += 2;
    if (mirrorY && !to.isEmpty())
        painted.bottom += 2;
    r.pieces.push_back(
        {.to = to, .from = from, .invalidated = painted, .mirrorX = mirrorX, .mirrorY = mirrorY});
}

void drawExtraPieces(const FrameInputs& in, const std::vector<ExtraPiece>& pieces)
{
    for (const ExtraPiece& p : pieces) {
        if (p.mirrorX || p.mirrorY)
            MirrorStretchCopy(in.Screen, p.to, in.NewPic, p.from, p.mirrorX, p.mirrorY);
        else
            StretchBlt(in.Screen, p.to, in.NewPic, p.from);
        if (in.invalidateArea)
            in.invalidateArea(p.invalidated);
    }
}

} // namespace vistrel
