/*
 * Builds a random region from overlapping squares whose grid widens as the percentage grows.
 */
#include "picshow/BlockRegion.h"

#include "picshow/RegionRects.h"
#include "platform/raster/Arith.h"
#include "platform/raster/Random.h"

#include <algorithm>

namespace vistrel {

int blockSpacing(int width, int height, int percent)
{
    const int shorter = width < height ? width : height;
    // For 1920 x 1080 at 45 percent: 21 + 4 = 25. The minimum of 1 keeps the grid loops advancing
    // on tiny frames.
    return std::max(div(shorter, 50) + div(percent, 10), 1);
}

Region BlockRegion(int width, int height, int percent, Random& random)
{
    const int d = blockSpacing(width, height, percent);
    RegionRects shapes({0, 0, width, height});
    for (int x = 0; x < width; x += d) {
        for (int y = 0; y < height; y += d) {
            if (random.below(100) < percent)
                shapes.add(x - d, y - d, x + d, y + d);
        }
    }
    return shapes.build();
}

} // namespace vistrel
