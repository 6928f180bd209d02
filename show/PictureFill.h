#pragma once

#include "platform/raster/Bitmap.h"
#include "platform/raster/Rect.h"
#include "settings/PhotoOptions.h"

namespace vistrel {

// How a fitted picture fills a screen of screenWidth x screenHeight (FillMode): Auto
// decided for a picture of pictureWidth x pictureHeight, crop when covering the screen
// cuts at most maxCrop percent of its area, else blur.
FillMode resolvedFill(FillMode mode, int maxCrop, int pictureWidth, int pictureHeight, int screenWidth,
                      int screenHeight);

// The percentage of a picture's area that covering the screen cuts off.
double cropPercent(int pictureWidth, int pictureHeight, int screenWidth, int screenHeight);

// The size a picture is decoded at for `fill` (resolved): the size that covers `screen`
// for crop, the fitted size otherwise.
Rect decodedSizeFor(FillMode fill, int pictureWidth, int pictureHeight, const Rect& screen);

// What the show is given for a picture decoded at decodedSizeFor's size: for crop, its
// middle part of the screen's size; for blur, a screen-sized picture with the fitted one
// in the middle over its own blurred cover; for letterbox, the picture itself.
Bitmap24 filledPicture(Bitmap24 decoded, FillMode fill, int screenWidth, int screenHeight);

} // namespace vistrel
