#pragma once

#include "platform/raster/Color.h"
#include "platform/raster/Rect.h"

#include <ostream>

// Readable failure messages for the raster value types.
namespace vistrel {

inline void PrintTo(const Rect& r, std::ostream* out) { *out << r.toString(); }
inline void PrintTo(const Rgb& c, std::ostream* out)
{
    *out << "rgb(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

} // namespace vistrel
