#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace vistrel {

struct JpegSize {
    int width = 0;
    int height = 0;
};

// Tells a JPEG stream by its content: a start-of-image marker, then marker segments up
// to a start-of-frame segment with a non-zero size. Gives the frame size, or nothing
// when the bytes are no JPEG stream. Reads nothing outside `data`.
std::optional<JpegSize> ProbeJpeg(std::span<const std::uint8_t> data);

} // namespace vistrel
