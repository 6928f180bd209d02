#pragma once

#include "platform/raster/Bitmap.h"

class QScreen;

namespace vistrel {

// What `screen` shows now, its part of the desktop pixel for pixel at its full size;
// empty when the platform can give no picture of the screen (on Wayland always, said
// once on stderr).
Bitmap24 CaptureDesktop(QScreen& screen);

} // namespace vistrel
