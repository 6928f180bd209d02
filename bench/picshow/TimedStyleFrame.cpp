/*
 * Times a single ComposeFrame call by wall clock and by thread CPU clock, leaving medians and sums
 * to the callers.
 */
#include "bench/picshow/TimedStyleFrame.h"

#include "bench/common/ThreadClock.h"
#include "picshow/FrameBuilder.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace vistrel {

FrameTimes timeStyleFrame(FrameSet& s, int style, int progress, Random& random, const Region* differsFromOldPic,
                          Region* drawnOver)
{
    // Filled in before either clock is read, so this setup stays out of both figures.
    const FrameInputs in{.Screen = s.screen,
                         .OldPic = s.oldPic,
                         .NewPic = s.newPic,
                         .random = random,
                         .style = style,
                         .step = 4,
                         .invalidateArea = {},
                         .onBeforeNewFrame = {},
                         .onCustomDraw = {},
                         .onAfterNewFrame = {},
                         .differsFromOldPic = differsFromOldPic,
                         .drawnOver = drawnOver};
    const auto start = std::chrono::steady_clock::now();
    const double cpu = threadSeconds();
    ComposeFrame(in, progress);
    // These two make the compiler treat the pixels as used, so the drawing is finished before the
    // clocks are read again.
    benchmark::DoNotOptimize(s.screen.bits());
    benchmark::ClobberMemory();
    // Braces evaluate left to right: the wall clock is read first, then the CPU clock.
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), threadSeconds() - cpu};
}

} // namespace vistrel
