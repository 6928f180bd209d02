#include "picshow/JaggedRegion.h"

#include "picshow/RegionRects.h"
#include "platform/raster/Arith.h"
#include "platform/raster/Random.h"

namespace vistrel {

namespace {

constexpr int kBand = 5;

// R(J) - R(J) with its two draws in a fixed order (the operands of a C++ minus are
// not sequenced).
int jitter(int j)
{
    int first = R(j);
    int second = R(j);
    return first - second;
}

// One pass over an axis: `along` is the side the edge moves along (the width for the
// row pass), `across` the side the bands are stacked over. `add` receives a piece as
// (from, to) along and (top, bottom) across.
template <typename AddPiece>
void jaggedPass(int extent, int along, int across, int kind, AddPiece add)
{
    const int j = extent < along ? div(along, 7) : 0;
    const int thickness = kBand + mod(across, kBand);
    for (int i = 0; i < across; i += kBand) {
        const int end = i + thickness;
        switch (kind) {
        case 1: add(along - extent + jitter(j), along, i, end); break;
        case 2: add(0, extent + jitter(j), i, end); break;
        case 3: {
            int lower = div(along - extent + jitter(j), 2);
            add(lower, div(along, 2), i, end);
            int upper = div(along + extent + jitter(j), 2);
            add(div(along, 2), upper, i, end);
            break;
        }
        default: {
            int fromFar = along - div(extent + jitter(j), 2);
            add(fromFar, along, i, end);
            int fromNear = div(extent + jitter(j), 2);
            add(0, fromNear, i, end);
            break;
        }
        }
    }
}

} // namespace

Region JaggedRegion(int hExtent, int vExtent, int width, int height, int hKind, int vKind)
{
    RegionRects shapes({0, 0, width, height});
    if (hKind != 0) {
        jaggedPass(hExtent, width, height, hKind,
                   [&](int from, int to, int top, int bottom) { shapes.add(from, top, to, bottom); });
    }
    if (vKind != 0) {
        jaggedPass(vExtent, height, width, vKind,
                   [&](int from, int to, int left, int right) { shapes.add(left, from, right, to); });
    }
    return shapes.build();
}

} // namespace vistrel
