#include "picshow/AxisRules.h"

#include "platform/raster/Arith.h"

#include <algorithm>

namespace vistrel {

namespace {

// The band of width x centred on the axis (exactly x wide for either parity of n - x).
Span centred(int n, int x) { return {div(n - x, 2), div(n + x, 2)}; }

// Width of the strip of NewPic that a smear stretches over the part not yet uncovered.
int smearWidth(int n) { return div(n, 20); }

// A rule whose style draws no extra piece.
constexpr AxisRects finalOnly(Span dst, Span src) { return {dst, src, std::nullopt}; }

} // namespace

// clang-format off
//                                                                    final Dst            final Src
AxisRects squeezeInFromFarEdge(int n, int x)      { return finalOnly({n - x, n},          whole(n)); }
AxisRects squeezeInFromNearEdge(int n, int x)     { return finalOnly({0, x},              whole(n)); }
AxisRects slideInFromFarEdge(int n, int x)        { return finalOnly({n - x, 2 * n - x},  whole(n)); }
AxisRects slideInFromNearEdge(int n, int x)       { return finalOnly({x - n, x},          whole(n)); }
AxisRects wipeFromNearEdge(int, int x)            { return finalOnly({0, x},              {0, x}); }
AxisRects wipeFromFarEdge(int n, int x)           { return finalOnly({n - x, n},          {n - x, n}); }
AxisRects magnifyFromNearEdge(int n, int x)       { return finalOnly({0, 2 * n - x},      {0, x}); }
AxisRects magnifyFromFarEdge(int n, int x)        { return finalOnly({x - n, n},          {n - x, n}); }
AxisRects magnifyFromCentreLine(int n, int x)     { return finalOnly({x - n, 2 * n - x},  centred(n, x)); }
AxisRects squeezeOutFromCentreLine(int n, int x)  { return finalOnly(centred(n, x),       whole(n)); }
AxisRects wipeOutFromCentreLine(int n, int x)     { return finalOnly(centred(n, x),       centred(n, x)); }
// clang-format on

// Both bands are x / 2 + 1 wide, so they overlap by a column once they meet.
AxisRects wipeInFromBothEdges(int n, int x)
{
    const Span nearBand{0, div(x, 2) + 1};
    const Span farBand{n - div(x, 2) - 1, n};
    return {.dst = farBand, .src = farBand, .piece = AxisPiece{.to = nearBand, .from = nearBand}};
}

// Each half of the picture squeezed into the band at its own side; the halves share
// the column n / 2.
AxisRects squeezeInFromBothEdges(int n, int x)
{
    const Span nearBand{0, div(x, 2) + 1};
    const Span farBand{n - div(x, 2) - 1, n};
    return {.dst = farBand,
            .src = {div(n, 2), n},
            .piece = AxisPiece{.to = nearBand, .from = {0, div(n, 2) + 1}}};
}

int foldExtent(int n, int x)
{
    if (x < div(n, 5))
        return div(x, 2);
    if (n < div(n, 5) + x)
        return div(n - x, 2);
    return div(n, 10);
}

// The fold strip beyond the boundary shows the next strip of the picture mirrored.
AxisRects foldedWipeFromNearEdge(int n, int x)
{
    const int f = foldExtent(n, x);
    return {.dst = {0, x},
            .src = {0, x},
            .piece = AxisPiece{.to = {x, x + f}, .from = {x + f, x + 2 * f}, .mirrored = true}};
}

AxisRects foldedWipeFromFarEdge(int n, int x)
{
    const int f = foldExtent(n, x);
    return {.dst = {n - x, n},
            .src = {n - x, n},
            .piece = AxisPiece{.to = {n - x - f, n - x}, .from = {n - x - 2 * f, n - x - f},
                               .mirrored = true}};
}

// Late in the transition the strip would reach past the picture's edge; it is cut at
// the edge instead, so it narrows to what is left and the last frames uncover the rest
// in place rather than letting the old picture show through again.
AxisRects smearedWipeFromNearEdge(int n, int x)
{
    return {.dst = {x, n},
            .src = {x, std::min(x + smearWidth(n), n)},
            .piece = AxisPiece{.to = {0, x}, .from = {0, x}}};
}

AxisRects smearedWipeFromFarEdge(int n, int x)
{
    return {.dst = {0, n - x},
            .src = {std::max(n - x - smearWidth(n), 0), n - x},
            .piece = AxisPiece{.to = {n - x, n}, .from = {n - x, n}}};
}

} // namespace vistrel
