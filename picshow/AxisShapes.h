#pragma once

#include "picshow/RegionRects.h"
#include "platform/raster/Region.h"

namespace vistrel {

// The band builders run one pass per axis, written once for an axis: `along` is the side
// the edge moves along (the width for the row pass), `across` the side the bands are
// stacked over. A pass hands its pieces here as (from, to) along and (top, bottom)
// across; the column pass's pieces are turned into columns.
class AxisShapes {
public:
    AxisShapes(RegionRects& shapes, bool columns) : shapes_(shapes), columns_(columns) {}

    void add(int from, int to, int top, int bottom)
    {
        if (columns_)
            shapes_.add(top, from, bottom, to);
        else
            shapes_.add(from, top, to, bottom);
    }

private:
    RegionRects& shapes_;
    bool columns_;
};

// The row pass (hKind, hExtent), then the column pass (vKind, vExtent), over a frame of
// width x height; a kind of 0 skips its pass. `pass` is called as
// pass(extent, along, across, kind, AxisShapes&).
template <typename Pass>
Region rowAndColumnPasses(int hExtent, int vExtent, int width, int height, int hKind, int vKind, Pass pass)
{
    RegionRects shapes({0, 0, width, height});
    if (hKind != 0) {
        AxisShapes rows(shapes, false);
        pass(hExtent, width, height, hKind, rows);
    }
    if (vKind != 0) {
        AxisShapes columns(shapes, true);
        pass(vExtent, height, width, vKind, columns);
    }
    return shapes.build();
}

} // namespace vistrel
