#include "picshow/JaggedRegion.h"

#include "picshow/AxisShapes.h"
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

void jaggedPass(int extent, int along, int across, int kind, AxisShapes& shapes)
{
    const int j = extent < along ? div(along, 7) : 0;
    const int thickness = kBand + mod(across, kBand);
    for (int i = 0; i < across; i += kBand) {
        const int end = i + thickness;
        switch (kind) {
        case 1: shapes.add(along - extent + jitter(j), along, i, end); break;
        case 2: shapes.add(0, extent + jitter(j), i, end); break;
        case 3: {
            int lower = div(along - extent + jitter(j), 2);
            shapes.add(lower, div(along, 2), i, end);
            int upper = div(along + extent + jitter(j), 2);
            shapes.add(div(along, 2), upper, i, end);
            break;
        }
        default: {
            int fromFar = along - div(extent + jitter(j), 2);
            shapes.add(fromFar, along, i, end);
            int fromNear = div(extent + jitter(j), 2);
            shapes.add(0, fromNear, i, end);
            break;
        }
        }
    }
}

} // namespace

Region JaggedRegion(int hExtent, int vExtent, int width, int height, int hKind, int vKind)
{
    return rowAndColumnPasses(hExtent, vExtent, width, height, hKind, vKind, jaggedPass);
}

} // namespace vistrel
