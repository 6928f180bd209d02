#pragma once

#include "bench/common/FrameSets.h"
#include "platform/raster/Random.h"
#include "platform/raster/Region.h"

namespace vistrel {

struct FrameTimes {
    double wall, cpu; // seconds: wall-clock and the thread's processor time
};

// Composes the frame of `style` at `progress` on the set's screen, at Step 4 and without
// handlers, as the show does, and times it. `differsFromOldPic` and `drawnOver` are
// passed on to the frame builder (see FrameInputs).
FrameTimes timeStyleFrame(FrameSet& s, int style, int progress, Random& random,
                          const Region* differsFromOldPic = nullptr, Region* drawnOver = nullptr);

} // namespace vistrel
