#pragma once

#include "platform/raster/Random.h"
#include "platform/raster/Region.h"

namespace vistrel {

// Random blocks: squares 2D on a side centred on a grid of spacing
// D = min(width, height) div 50 + percent div 10 (at least 1), each grid point taken
// with probability percent/100 (one draw below 100 per point, columns outer, rows inner).
Region BlockRegion(int width, int height, int percent, Random& random);

// The grid spacing D of BlockRegion.
int blockSpacing(int width, int height, int percent);

} // namespace vistrel
