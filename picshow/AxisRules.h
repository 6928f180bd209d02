#pragma once

#include "platform/raster/Span.h"

#include <optional>

namespace vistrel {

// The rectangle styles that move along one axis are written once, for an axis of
// length n on which the transition has come x pixels (0 <= x <= n). The near edge is
// the left (top) one, the far edge the right (bottom) one. A horizontal style places
// the rule's spans on the columns with n = W, x = X; its vertical twin places the same
// spans on the rows with n = H, x = Y. Styles along both axes take one rule per axis.


constexpr Span whole(int n) { return {0, n}; }

// An extra piece shown before the final copy: NewPic's `from` onto Screen's
// `to`, mirrored along the axis when `mirrored`.
struct AxisPiece {
    Span to;
    Span from;
    bool mirrored = false;
};

struct AxisRects {
    Span dst;
    Span src;
    std::optional<AxisPiece> piece;
};

using AxisRule = AxisRects (*)(int n, int x);

AxisRects squeezeInFromFarEdge(int n, int x);
AxisRects squeezeInFromNearEdge(int n, int x);
AxisRects slideInFromFarEdge(int n, int x);
AxisRects slideInFromNearEdge(int n, int x);
AxisRects wipeFromNearEdge(int n, int x);
AxisRects wipeFromFarEdge(int n, int x);
AxisRects magnifyFromNearEdge(int n, int x);
AxisRects magnifyFromFarEdge(int n, int x);
AxisRects magnifyFromCentreLine(int n, int x);
AxisRects squeezeOutFromCentreLine(int n, int x);
AxisRects wipeOutFromCentreLine(int n, int x);
AxisRects wipeInFromBothEdges(int n, int x);
AxisRects squeezeInFromBothEdges(int n, int x);
AxisRects foldedWipeFromNearEdge(int n, int x);
AxisRects foldedWipeFromFarEdge(int n, int x);
AxisRects smearedWipeFromNearEdge(int n, int x);
AxisRects smearedWipeFromFarEdge(int n, int x);

// Width of the mirrored strip that follows the boundary of a folded wipe: it grows
// from 0, holds at n / 10 through the middle and shrinks to 0 at the end.
int foldExtent(int n, int x);

} // namespace vistrel
