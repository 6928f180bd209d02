#include "picshow/StripRegion.h"

#include "picshow/RegionRects.h"

namespace vistrel {

namespace {

constexpr int kBand = 5;
constexpr int kPitch = 10;

// Both passes are one routine over an axis: `along` is the side the bands grow along
// (the width for rows), `across` the side they are stacked over. `add` receives a band
// piece as (from, to) along and (top, bottom) across.
template <typename AddPiece>
void bandPass(int extent, int along, int across, int snap, int kind, AddPiece add)
{
    if (extent > along) {
        // Phase 2: even bands full, odd bands grow by the excess.
        for (int i = kBand; i < across + kBand; i += kPitch) {
            add(0, along, i - kBand, i);
            if (kind == 1 || kind == 4)
                add(2 * along - extent, along, i, i + kBand);
            else if (kind == 2 || kind == 5)
                add(0, extent - along, i, i + kBand);
        }
        return;
    }
    if (extent + snap > along)
        extent = along;
    for (int i = 0; i < across + kBand; i += kPitch) {
        if (kind == 1 || kind == 5 || kind == 3)
            add(along - extent, along, i, i + kBand);
        else if (kind == 2 || kind == 4)
            add(0, extent, i, i + kBand);
        if (kind == 3)
            add(0, extent, i + kBand, i + kPitch);
    }
}

} // namespace

Region StripRegion(int hExtent, int vExtent, int width, int height, int snap, int hKind, int vKind)
{
    RegionRects shapes({0, 0, width, height});
    if (hKind != 0) {
        bandPass(hExtent, width, height, snap, hKind,
                 [&](int from, int to, int top, int bottom) { shapes.add(from, top, to, bottom); });
    }
    if (vKind != 0) {
        bandPass(vExtent, height, width, snap, vKind,
                 [&](int from, int to, int left, int right) { shapes.add(left, from, right, to); });
    }
    return shapes.build();
}

} // namespace vistrel
