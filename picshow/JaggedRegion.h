#pragma once

#include "platform/raster/Random.h"
#include "platform/raster/Region.h"

namespace vistrel {

// A wipe in bands 5 pixels apart whose moving edge is moved by a fresh random offset
// in every band on every call (up to side div 7 - 1 pixels either way, none once the
// extent reaches the side). Each band is 5 + (side mod 5) thick, so neighbours overlap.
// Row pass (hKind, hExtent), then column pass (vKind, vExtent); kinds: 0 off, 1 from
// the right/bottom, 2 from the left/top, 3 outward from the centre line, 4 inward from
// both edges. Draws from `random` in the order the shapes are written, row pass first.
Region JaggedRegion(int hExtent, int vExtent, int width, int height, int hKind, int vKind,
                    Random& random);

} // namespace vistrel
