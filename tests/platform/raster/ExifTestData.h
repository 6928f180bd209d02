#pragma once

#include <cstdint>
#include <vector>

namespace vistrel::test {

// JPEG data with an EXIF segment carrying only an orientation tag, put right after
// the start marker as cameras do; big- or little-endian as the EXIF data allows.
std::vector<std::uint8_t> withExifOrientation(const std::vector<std::uint8_t>& jpeg, int orientation,
                                              bool bigEndian = false);

} // namespace vistrel::test
