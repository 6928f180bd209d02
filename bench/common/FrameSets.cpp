/*
 * Builds frame sets for transition benchmarks; the two pictures get different pattern seeds, so
 * their bytes differ.
 */
#include "bench/common/FrameSets.h"

#include "bench/common/PatternedFrame.h"

#include <algorithm>

namespace vistrel {

std::unique_ptr<FrameSet> frameSet(int width, int height) {
  return std::make_unique<FrameSet>(FrameSet{patternedFrame(width, height, 1),
                                             patternedFrame(width, height, 2),
                                             Bitmap24(width, height)});
}

std::vector<std::unique_ptr<FrameSet>>
cacheExceedingFrameSets(int width, int height, std::size_t atLeast) {
  const std::size_t setBytes =
      3 * Bitmap24::strideFor(width) * std::size_t(height);
  // The + 1 takes the total past 160 MiB: at 1920 x 1080 a set is 18,662,400 bytes, so 8 + 1 = 9
  // sets.
  const std::size_t count =
      std::max(atLeast, (std::size_t(160) << 20) / setBytes + 1);
  std::vector<std::unique_ptr<FrameSet>> sets;
  for (std::size_t i = 0; i < count; ++i)
    sets.push_back(frameSet(width, height));
  return sets;
}

} // namespace vistrel
