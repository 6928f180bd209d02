#pragma once

#include "picshow/Frame.h"

namespace vistrel {

// A piece a rectangle style draws itself before the frame builder's final copy:
// NewPic's `from` stretched onto Screen's `to`, then `to` invalidated.
void drawExtraPiece(Frame& f, const Rect& to, const Rect& from);

// An in-place piece of which only `part` needs drawing, because the rest of it is
// drawn by a later piece with the same pixels; the whole `piece` is invalidated.
void drawPartOfInPlacePiece(Frame& f, const Rect& piece, const Rect& part);

// The same through MirrorStretchCopy; `to` is invalidated as given, before mirroring.
void drawMirroredPiece(Frame& f, const Rect& to, const Rect& from, bool mirrorX, bool mirrorY);

} // namespace vistrel
