#pragma once

#include "platform/raster/Bitmap.h"
#include "platform/raster/Picture.h"
#include "platform/raster/Random.h"
#include "tools/render/RenderOptions.h"

#include <string>

namespace vistrel {

// Loads a picture; throws naming the file when it cannot be read or is empty.
Picture loadPicture(const std::string& path);

// The frame of `style` at `progress` from `oldPic` to `newPic` (the same size), composed
// by a transition of the component, off screen; the random styles draw from `random`.
Bitmap24 composeStyleFrame(const Picture& oldPic, const Picture& newPic, int style, int progress,
                           int step, Random& random);

// The generator of a run: seeded with the seed asked for, else as the component's own.
Random renderRandom(const RenderOptions& options);

// Loads the two pictures and composes the frame. Throws with a text a user understands
// (unreadable picture, sizes differ).
Bitmap24 renderFrame(const RenderOptions& options);

// Writes `frame` as 24-bit BMP (".bmp") or lossless PNG (".png"), by extension, under a
// temporary name that replaces `path` once all is written; any other name is refused.
void writeFrame(const Bitmap24& frame, const std::string& path);

} // namespace vistrel
