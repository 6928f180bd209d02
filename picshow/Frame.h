#pragma once

#include "platform/raster/Bitmap.h"
#include "platform/raster/Rect.h"
#include "platform/raster/Region.h"

#include <functional>
#include <optional>
#include <vector>

namespace vistrel {

// A piece of NewPic a rectangle style shows besides its final copy: NewPic's `from`
// stretched onto Screen's `to`, mirrored along the axes asked for, then `invalidated`
// invalidated.
struct ExtraPiece {
    Rect to;
    Rect from;
    Rect invalidated;
    bool mirrorX = false;
    bool mirrorY = false;
};

// What a style step works with for one frame: the frame notation, the frame's
// rectangles and extra pieces, the two bitmaps and the frame's region. Every frame
// starts afresh.
struct Frame {
    int W = 0, H = 0; // size of NewPic (and Screen, OldPic)
    int P = 0;        // Progress, 0..100
    int X = 0, Y = 0; // progress extents
    int L = 0;        // longer side
    int K = 0;        // MulDiv(L, Step, 90)
    Rect Dst;         // in Screen; starts as (0, 0, W, H)
    Rect Src;         // in NewPic; starts as (0, 0, W, H)
    std::vector<ExtraPiece> pieces; // set by rectangle styles, drawn in order before Dst
    Bitmap24& Screen;
    const Bitmap24& NewPic;
    std::optional<Region> region; // set by region styles
    // InvalidateArea of the component, for the extra pieces.
    std::function<void(const Rect&)> invalidateArea;
};

// The three kinds of result a style delivers.
enum class StyleKind {
    Rectangle, // leaves Dst and Src and any extra pieces; draws nothing itself
    Region,    // sets Frame::region: exactly the pixels that show NewPic
    Direct,    // has drawn into Screen itself
};

using StyleStep = void (*)(Frame&);
// For a style that draws into Screen itself: the part of Screen its step will paint over
// entirely, worked out before the step runs, so OldPic need not be restored there.
using PaintedArea = Region (*)(const Frame&);

struct StyleEntry {
    StyleKind kind;
    StyleStep step;
    PaintedArea painted = nullptr; // Direct styles only; without it OldPic is restored whole
};

} // namespace vistrel
