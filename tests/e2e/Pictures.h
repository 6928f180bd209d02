#pragma once

#include <cstdint>
#include <string>

namespace vistrel::test {

// Writes the picture file `out` with ImageMagick from a pattern such as
// "gradient:red-blue" or "xc:#2040C0"; returns whether it did.
bool MakePicture(const std::string& out, const std::string& pattern, int width, int height);

// Whether two colours (0xRRGGBB) differ by at most `tolerance` in each channel, as a
// JPEG of a flat colour does from it.
bool NearColour(std::uint32_t a, std::uint32_t b, int tolerance = 24);

} // namespace vistrel::test
