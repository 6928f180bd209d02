#pragma once

#include "platform/raster/Bitmap.h"
#include "platform/raster/Rect.h"

namespace vistrel {

// A rectangle of Source's aspect ratio, as large as fits in Bounds, centred in Bounds;
// neither side below one pixel in non-empty Bounds. Source must have a non-zero width
// and height.
Rect FitRect(const Rect& source, const Rect& bounds);

// A rectangle of Source's size centred in Bounds (it reaches past Bounds when larger).
Rect CenterRect(const Rect& source, const Rect& bounds);

// Where an edge at `edge` of a `sourceSize` axis falls on that axis drawn scaled to
// `targetSize`: the first target pixel whose centre takes a source pixel at or after
// `edge`, as scaled drawing samples them. Both sizes must be positive.
int ScaledEdge(int edge, int sourceSize, int targetSize);

// Draws `tile` at natural size over `area` in rows and columns from its top-left
// corner; the last row and column may reach past `area`. Only pixels inside `limit`
// are touched.
void TileDraw(BitmapXrgb& surface, const Rect& area, const Bitmap24* tile, const Rect& limit);

} // namespace vistrel
