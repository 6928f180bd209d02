#pragma once

#include "picshow/Frame.h"

namespace vistrel {

// The styles that split the picture into four bands or quadrants: each asks for three
// extra pieces and leaves the fourth as the final Dst and Src.
void frameClosingIn(Frame& f);        // 54
void fourCornersIn(Frame& f);         // 55
void fourSqueezedQuadrants(Frame& f); // 56
void pinwheel(Frame& f);              // 57

} // namespace vistrel
