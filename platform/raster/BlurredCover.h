#pragma once

#include "platform/raster/Bitmap.h"
#include "platform/raster/Rect.h"

namespace vistrel {

// Paints `target`, outside `keep`, with a blurred and slightly darkened copy of
// `picture` that covers all of `target` (scaled with its aspect kept, centred, the
// overflow cut): the backdrop behind a fitted picture instead of bars. It is made at a
// small size (the covering part averaged down to about a sixteenth of the target, blurred
// there, then stretched up smoothly), so its cost is a small part of a picture's load.
// `keep` may be empty; pixels inside it are not touched.
void drawBlurredCover(Bitmap24& target, const Bitmap24& picture, const Rect& keep);

// The part of a picture of pictureWidth x pictureHeight that, scaled to cover an area of
// width x height, shows in it: centred, of the area's aspect.
Rect coverPart(int pictureWidth, int pictureHeight, int width, int height);

} // namespace vistrel
