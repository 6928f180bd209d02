#pragma once

#include "platform/raster/Bitmap24.h"
#include "tools/render/RenderOptions.h"

#include <string>

namespace vistrel {

// Loads the two pictures and composes the frame through the component's own frame
// builder. Throws with a text a user understands (unreadable picture, sizes differ).
Bitmap24 renderFrame(const RenderOptions& options);

// Writes `frame` as 24-bit BMP (".bmp") or lossless PNG (".png"), by extension.
void writeFrame(const Bitmap24& frame, const std::string& path);

} // namespace vistrel
