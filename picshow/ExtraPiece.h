#pragma once

#include "picshow/Frame.h"

namespace vistrel {

// Extra pieces a rectangle style asks for, shown in the order asked before the frame
// builder's final copy.

// NewPic's `from` stretched onto Screen's `to`; `to` is invalidated.
void addExtraPiece(RectangleResult& r, const Rect& to, const Rect& from);

// An in-place piece of which only `part` needs drawing, because the rest of it is
// drawn by a later piece with the same pixels; the whole `piece` is invalidated.
void addPartOfInPlacePiece(RectangleResult& r, const Rect& piece, const Rect& part);

// The same through MirrorStretchCopy; what it paints, `to` and two columns (rows) more
// along each mirrored axis, is invalidated.
void addMirroredPiece(RectangleResult& r, const Rect& to, const Rect& from, bool mirrorX, bool mirrorY);

// Draws and invalidates the extra pieces in order.
void drawExtraPieces(const FrameInputs& in, const std::vector<ExtraPiece>& pieces);

} // namespace vistrel
