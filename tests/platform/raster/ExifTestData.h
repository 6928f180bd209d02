#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vistrel::test {

// Where the EXIF segment stands: right after the start marker as cameras put it; after
// the JFIF segment and a comment "Created with GIMP", as GIMP writes it; after the JFIF
// segment, an XMP segment (also APP1) and a comment.
enum class ExifPlace { First, AfterComment, AfterXmp };

// JPEG data with an EXIF segment carrying only an orientation tag, big- or
// little-endian as the EXIF data allows. The places after JFIF take data that starts
// with a JFIF segment, as libjpeg writes it.
std::vector<std::uint8_t> withExifOrientation(const std::vector<std::uint8_t>& jpeg, int orientation,
                                              bool bigEndian = false, ExifPlace place = ExifPlace::First);

} // namespace vistrel::test

namespace vistrel::test {

// JPEG data with `segment` (marker and length included) put right after the start
// marker.
std::vector<std::uint8_t> withSegment(const std::vector<std::uint8_t>& jpeg, const std::vector<std::uint8_t>& segment);
// A JPEG comment segment (COM) holding `text`.
std::vector<std::uint8_t> commentSegment(const std::string& text);

} // namespace vistrel::test
