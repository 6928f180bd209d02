#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vistrel::test {

// JPEG data with an EXIF segment carrying only an orientation tag, put right after
// the start marker as cameras do; big- or little-endian as the EXIF data allows.
std::vector<std::uint8_t> withExifOrientation(const std::vector<std::uint8_t>& jpeg, int orientation,
                                              bool bigEndian = false);

} // namespace vistrel::test

namespace vistrel::test {

// JPEG data with `segment` (marker and length included) put right after the start
// marker.
std::vector<std::uint8_t> withSegment(const std::vector<std::uint8_t>& jpeg, const std::vector<std::uint8_t>& segment);
// A JPEG comment segment (COM) holding `text`.
std::vector<std::uint8_t> commentSegment(const std::string& text);

} // namespace vistrel::test
