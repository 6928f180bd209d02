#pragma once

#include <algorithm>
#include <vector>

namespace vistrel {

// The middle of `samples` (the upper middle of an even count); `samples` is not empty.
inline double medianOf(std::vector<double> samples)
{
    std::nth_element(samples.begin(), samples.begin() + std::ptrdiff_t(samples.size() / 2), samples.end());
    return samples[samples.size() / 2];
}

} // namespace vistrel
