#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vistrel::bench {

// A photo of the given size as JPEG (quality 90): a real photo from the system's
// background pictures resampled to that size, or, when none is installed, a textured
// synthetic picture.
std::vector<std::uint8_t> PhotoJpeg(int width, int height);

// A photo as a phone's camera takes it: PhotoJpeg's picture with the sensor's noise
// (seeded by `seed`), which makes a JPEG of 8 million pixels about 2 MB large.
std::vector<std::uint8_t> CameraJpeg(int width, int height, std::uint32_t seed);

} // namespace vistrel::bench
