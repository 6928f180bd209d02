/*
 * Builds the region of a wipe with a solid part and a fringe of random blocks that thins out ahead
 * of its edge. As rowAndColumnPasses calls it, the pass adds one solid strip per row and then
 * tests each fringe block with one draw from the shared generator.
 */
#include "picshow/NoiseRegion.h"

#include "picshow/AxisShapes.h"
#include "platform/raster/Arith.h"
#include "platform/raster/Random.h"

#include <algorithm>

namespace vistrel {

namespace {

void noisePass(Random& random, int extent, int along, int across, int kind, AxisShapes& shapes)
{
    // Side 800 gives fringe 80, size 4, 20 blocks and a near limit of 15. At full extent the
    // fringe is 0, so there are no blocks and no draws.
    const int fringe = extent < along ? div(along, 10) : 0;
    // The minimum of 2 keeps the row step, half of size, at 1 or more; a step of 0 would never end
    // the loop.
    const int size = std::max(div(fringe, 20), 2);
    const int blocks = div(fringe, size);
    const int nearLimit = div(div(3 * fringe, size), 4);
    const bool fromFarSide = kind == 1;
    const int edge = fromFarSide ? along - extent : extent;
    for (int i = 0; i < across; i += div(size, 2)) {
        if (fromFarSide)
            shapes.add(edge, along, i, i + size);
        else
            shapes.add(0, edge, i, i + size);
        for (int n = blocks; n >= 1; --n) {
            const int chance = n <= nearLimit ? 1 : 0;
            // A near block passes on a draw of 0 or 1, so n = 10 passes 2 times in 10 and n = 2
            // always; a farther one needs a 0.
            if (chance < random.below(n))
                continue;
            if (fromFarSide)
                shapes.add(edge - n * size, edge - n * size + size, i, i + size);
            else
                shapes.add(edge + n * size - size, edge + n * size, i, i + size);
        }
    }
}

} // namespace

Region NoiseRegion(int hExtent, int vExtent, int width, int height, int hKind, int vKind,
                   Random& random)
{
    return rowAndColumnPasses(hExtent, vExtent, width, height, hKind, vKind,
                              [&random](int extent, int along, int across, int kind, AxisShapes& shapes) {
                                  noisePass(random, extent, along, across, kind, shapes);
                              });
}

} // namespace vistrel
