#pragma once

#include "platform/raster/Random.h"
#include "platform/raster/Region.h"

namespace vistrel {

// A wipe in rows (or columns) S pixels thick, each overlapping the next by half, whose
// edge is preceded by a fringe of S x S blocks up to side div 10 pixels ahead: the block
// next to the edge always, a block n places ahead with probability 2/n near the edge
// and 1/n farther out. Row pass (hKind, hExtent), then column pass (vKind, vExtent);
// kinds: 0 off, 1 from the right/bottom, any other from the left/top.
Region NoiseRegion(int hExtent, int vExtent, int width, int height, int hKind, int vKind,
                   Random& random);

} // namespace vistrel
