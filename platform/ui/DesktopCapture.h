#pragma once

#include "platform/raster/Bitmap.h"

namespace vistrel {

// What the primary display shows now, pixel for pixel, at its full size; empty when
// the platform can give no picture of the screen.
Bitmap24 CaptureDesktop();

} // namespace vistrel
