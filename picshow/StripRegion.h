#pragma once

#include "platform/raster/Region.h"

namespace vistrel {

// Blinds: bands 5 pixels thick at a pitch of 10. The row pass (hKind, hExtent) and the
// column pass (vKind, vExtent) each fill the even bands while the extent is within the
// side (phase 1, completed at once when it comes within `snap` of the side) and the odd
// bands with the excess beyond it (phase 2). Kinds: 0 off, 1 from the right/bottom,
// 2 from the left/top, 3 even bands from the right/bottom and odd bands from the
// left/top together, 4 left/top then right/bottom, 5 right/bottom then left/top.
Region StripRegion(int hExtent, int vExtent, int width, int height, int snap, int hKind,
                   int vKind);

} // namespace vistrel
