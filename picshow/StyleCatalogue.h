#pragma once

#include "picshow/Frame.h"

namespace vistrel {

constexpr int kLastStyle = 127;

// The catalogue entry of styles 1..127.
const StyleEntry& styleEntry(int style);

} // namespace vistrel
