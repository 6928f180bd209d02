#pragma once

#include "picshow/Frame.h"

namespace vistrel {

// The styles that split the picture into four bands or quadrants: each asks for three
// extra pieces and makes the fourth the final Dst and Src.
StyleResult frameClosingIn(const Frame& f);        // 54
StyleResult fourCornersIn(const Frame& f);         // 55
StyleResult fourSqueezedQuadrants(const Frame& f); // 56
StyleResult pinwheel(const Frame& f);              // 57

} // namespace vistrel
