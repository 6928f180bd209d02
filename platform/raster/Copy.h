#pragma once

#include "platform/raster/Bitmap.h"
#include "platform/raster/Rect.h"

namespace vistrel {

class Region;

// The stretching copy (source copy, nearest pixel). `dst` and `src` are rectangles
// whose width or height may be negative: a negative destination extent mirrors that
// axis (origin x with extent -n paints the columns x - n + 1 .. x), and so does a
// negative source extent. Each axis is scaled on its own; a zero extent paints nothing.
// The destination is clipped to the target bitmap and, when given, to `clip`; nothing
// is ever read outside the source bitmap (source pixels outside it are skipped).
// The clip lives for this one call, so no surface carries a forgotten clip into the
// next frame.
// Each destination pixel takes the source pixel nearest to its centre. `target` may
// be `source` itself, with overlapping rectangles.
void StretchBlt(Bitmap24& target, const Rect& dst, const Bitmap24& source, const Rect& src,
                const Region* clip = nullptr);

// Copies `source` onto `target` at (0, 0) through `clip` (both the same size in use).
void CopyThroughRegion(Bitmap24& target, const Bitmap24& source, const Region& clip);

// Painting into the display-format buffer: a 24-bit bitmap at natural size at a point,
// or scaled (nearest pixel) into a rectangle, only inside `limit` (the invalid area).
void DrawBitmap(BitmapXrgb& target, int x, int y, const Bitmap24& source, const Rect& limit);
void DrawBitmapScaled(BitmapXrgb& target, const Rect& dst, const Bitmap24& source,
                      const Rect& limit);

} // namespace vistrel
