#pragma once

#include "platform/raster/Region.h"

namespace vistrel {

// The triangle ABC, filled by the winding rule (empty when the vertices are on a line).
Region TriangleRegion(int ax, int ay, int bx, int by, int cx, int cy);

} // namespace vistrel
