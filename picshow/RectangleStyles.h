#pragma once

#include "picshow/Frame.h"

#include <array>

namespace vistrel {

constexpr int kFirstRectangleStyle = 1;
constexpr int kLastRectangleStyle = 57;

// Styles 1..57, index 0 is style 1.
const std::array<Style, kLastRectangleStyle>& rectangleStyles();

} // namespace vistrel
