#pragma once

#include "platform/raster/Bitmap.h"
#include "tools/render/RenderOptions.h"

#include <string>

namespace vistrel {

// One frame of every style of options.styles, in labelled cells of options.cellWidth x
// options.cellHeight: both pictures cropped to the cell's proportions and scaled to it,
// so pictures of any size can be compared.
Bitmap24 renderContactSheet(const RenderOptions& options);

// Draws `text` in white, antialiased, with its top left at (x, y), clipped to the bitmap.
void drawLabel(Bitmap24& bitmap, int x, int y, const std::string& text);

} // namespace vistrel
