/*
 * Builds the region of a wipe whose moving edge is broken into bands, each displaced by its own
 * random offset. JaggedRegion hands a pass to rowAndColumnPasses, which supplies the extent, side
 * lengths and kind, and the pass adds one or two rectangles per band to the shapes it is given.
 * Both passes draw from the same generator, so changing the order or number of draws changes every
 * later band.
 */
#include "picshow/JaggedRegion.h"

#include "picshow/AxisShapes.h"
#include "platform/raster/Arith.h"
#include "platform/raster/Random.h"

namespace vistrel {

namespace {

constexpr int kBand = 5;

// A draw below J minus another, with its two draws in a fixed order (the operands of a C++ minus are
// not sequenced).
int jitter(Random& random, int j)
{
    int first = random.below(j);
    int second = random.below(j);
    return first - second;
}

void jaggedPass(Random& random, int extent, int along, int across, int kind, AxisShapes& shapes)
{
    // For a side of 100, j is 14 and an edge moves by -13 to 13; sides shorter than 7 get no
    // jitter.
    const int j = extent < along ? div(along, 7) : 0;
    // With across 23 a band is 8 thick at a step of 5, so neighbours share 3 pixels and the last
    // band runs from 20 to 28, past the side. When across is a multiple of 5, the bands just
    // touch.
    const int thickness = kBand + mod(across, kBand);
    for (int i = 0; i < across; i += kBand) {
        const int end = i + thickness;
        switch (kind) {
        case 1: shapes.add(along - extent + jitter(random, j), along, i, end); break;
        case 2: shapes.add(0, extent + jitter(random, j), i, end); break;
        case 3: {
            // The offset is added before halving, so this edge moves by half of it: side 100,
            // extent 40 and offset 6 give 33 instead of 30.
            int lower = div(along - extent + jitter(random, j), 2);
            shapes.add(lower, div(along, 2), i, end);
            int upper = div(along + extent + jitter(random, j), 2);
            shapes.add(div(along, 2), upper, i, end);
            break;
        }
        default: {
            // Any kind other than 1 to 3 lands here; the far edge takes its draws first.
            int fromFar = along - div(extent + jitter(random, j), 2);
            shapes.add(fromFar, along, i, end);
            int fromNear = div(extent + jitter(random, j), 2);
            shapes.add(0, fromNear, i, end);
            break;
        }
        }
    }
}

} // namespace

Region JaggedRegion(int hExtent, int vExtent, int width, int height, int hKind, int vKind,
                    Random& random)
{
    return rowAndColumnPasses(hExtent, vExtent, width, height, hKind, vKind,
                              [&random](int extent, int along, int across, int kind, AxisShapes& shapes) {
                                  jaggedPass(random, extent, along, across, kind, shapes);
                              });
}

} // namespace vistrel
