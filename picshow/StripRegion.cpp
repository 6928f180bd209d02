/*
 * Builds a blinds region by filling alternate 5-pixel bands along each axis. rowAndColumnPasses
 * gets bandPass as its callback, and the lambda carries snap in because the callback has no
 * parameter for it.
 */
#include "picshow/StripRegion.h"

#include "picshow/AxisShapes.h"

namespace vistrel {

namespace {

constexpr int kBand = 5;
constexpr int kPitch = 10;

void bandPass(int extent, int along, int across, int snap, int kind, AxisShapes& shapes)
{
    // Beyond the side, the excess drives the odd bands: with along 100 and extent 130, kinds 1 and
    // 4 fill them from 70 to 100, kinds 2 and 5 from 0 to 30.
    if (extent > along) {
        // Phase 2: even bands full, odd bands grow by the excess.
        for (int i = kBand; i < across + kBand; i += kPitch) {
            shapes.add(0, along, i - kBand, i);
            if (kind == 1 || kind == 4)
                shapes.add(2 * along - extent, along, i, i + kBand);
            else if (kind == 2 || kind == 5)
                shapes.add(0, extent - along, i, i + kBand);
        }
        return;
    }
    // With snap 5, an extent of 96 on a side of 100 already counts as 100.
    if (extent + snap > along)
        extent = along;
    for (int i = 0; i < across + kBand; i += kPitch) {
        if (kind == 1 || kind == 5 || kind == 3)
            shapes.add(along - extent, along, i, i + kBand);
        else if (kind == 2 || kind == 4)
            shapes.add(0, extent, i, i + kBand);
        if (kind == 3)
            shapes.add(0, extent, i + kBand, i + kPitch);
    }
}

} // namespace

Region StripRegion(int hExtent, int vExtent, int width, int height, int snap, int hKind, int vKind)
{
    return rowAndColumnPasses(hExtent, vExtent, width, height, hKind, vKind,
                              [snap](int extent, int along, int across, int kind, AxisShapes& shapes) {
                                  bandPass(extent, along, across, snap, kind, shapes);
                              });
}

} // namespace vistrel
