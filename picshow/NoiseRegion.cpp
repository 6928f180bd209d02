#include "picshow/NoiseRegion.h"

#include "picshow/RegionRects.h"
#include "platform/raster/Arith.h"
#include "platform/raster/Random.h"

#include <algorithm>

namespace vistrel {

namespace {

// One pass over an axis: `along` is the side the edge moves along (the width for the
// row pass), `across` the side the rows are stacked over. `add` receives a piece as
// (from, to) along and (top, bottom) across.
template <typename AddPiece>
void noisePass(int extent, int along, int across, int kind, AddPiece add)
{
    const int fringe = extent < along ? div(along, 10) : 0;
    const int size = std::max(div(fringe, 20), 2);
    const int blocks = div(fringe, size);
    const int nearLimit = div(div(3 * fringe, size), 4);
    const bool fromFarSide = kind == 1;
    const int edge = fromFarSide ? along - extent : extent;
    for (int i = 0; i < across; i += div(size, 2)) {
        if (fromFarSide)
            add(edge, along, i, i + size);
        else
            add(0, edge, i, i + size);
        for (int n = blocks; n >= 1; --n) {
            const int chance = n <= nearLimit ? 1 : 0;
            if (chance < R(n))
                continue;
            if (fromFarSide)
                add(edge - n * size, edge - n * size + size, i, i + size);
            else
                add(edge + n * size - size, edge + n * size, i, i + size);
        }
    }
}

} // namespace

Region NoiseRegion(int hExtent, int vExtent, int width, int height, int hKind, int vKind)
{
    RegionRects shapes({0, 0, width, height});
    if (hKind != 0) {
        noisePass(hExtent, width, height, hKind,
                  [&](int from, int to, int top, int bottom) { shapes.add(from, top, to, bottom); });
    }
    if (vKind != 0) {
        noisePass(vExtent, height, width, vKind,
                  [&](int from, int to, int left, int right) { shapes.add(left, from, right, to); });
    }
    return shapes.build();
}

} // namespace vistrel
