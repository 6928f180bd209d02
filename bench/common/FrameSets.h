#pragma once

#include "platform/raster/Bitmap.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace vistrel {

// The old and new pictures of a transition (patterned) and the screen it draws
// on.
struct FrameSet {
  Bitmap24 oldPic, newPic, screen;
};

// One frame set of width x height.
std::unique_ptr<FrameSet> frameSet(int width, int height);

// At least `atLeast` frame sets of width x height, and enough of them to exceed
// the last-level cache, so that frames taken from them in turn are timed from
// memory, as the show meets them.
std::vector<std::unique_ptr<FrameSet>>
cacheExceedingFrameSets(int width, int height, std::size_t atLeast = 2);

} // namespace vistrel
