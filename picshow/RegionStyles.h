#pragma once

#include "picshow/Frame.h"

#include <array>

namespace vistrel {

constexpr int kFirstRegionStyle = 58;
constexpr int kLastRegionStyle = 127;

// Styles 58..127 (region and whole-frame), index 0 is style 58.
const std::array<Style, kLastRegionStyle - kFirstRegionStyle + 1>& regionStyles();

} // namespace vistrel
