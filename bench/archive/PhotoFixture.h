#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vistrel::bench {

// A photo of the given size as JPEG (quality 90): a real photo from the system's
// background pictures resampled to that size, or, when none is installed, a textured
// synthetic picture.
std::vector<std::uint8_t> PhotoJpeg(int width, int height);

// A valid JPEG of exactly `size` bytes: a small picture padded with comment segments
// of random bytes (seeded by `seed`), as large as a camera's photo.
std::vector<std::uint8_t> PaddedJpeg(std::size_t size, std::uint32_t seed);

} // namespace vistrel::bench
