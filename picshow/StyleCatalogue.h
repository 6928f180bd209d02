#pragma once

#include "picshow/Frame.h"

namespace vistrel {

constexpr int kLastStyle = 127;

// The catalogue entry of styles 0..127; style 0 shows NewPic at once.
Style styleEntry(int style);

} // namespace vistrel
