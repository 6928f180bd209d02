#pragma once

#include "platform/raster/Bitmap.h"
#include "platform/raster/Random.h"
#include "platform/raster/Rect.h"
#include "platform/raster/Region.h"

#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace vistrel {

// What one frame is composed from and reports to. The events receive (NewPic, Screen).
// `style` and `step` are read after onBeforeNewFrame, whose caller may change them in
// these inputs for the frame it is in.
struct FrameInputs {
    Bitmap24& Screen;
    const Bitmap24& OldPic;
    const Bitmap24& NewPic;
    Random& random; // what the random styles draw from
    int style = 0;
    int step = 4;
    // A reverse run: style 0 without a handler then jumps to its end, Progress 0.
    bool reverse = false;
    std::function<void(const Rect&)> invalidateArea;
    std::function<void(const Bitmap24& picture, Bitmap24& screen)> onBeforeNewFrame;
    std::function<void(const Bitmap24& picture, Bitmap24& screen)> onCustomDraw;
    std::function<void(const Bitmap24& picture, Bitmap24& screen)> onAfterNewFrame;
    // Where Screen may show something other than OldPic: what the last frame of the
    // run drew over it (its `drawnOver`), when nothing else has drawn on Screen since.
    // OldPic is restored only there. Null when not known: it is restored everywhere.
    const Region* differsFromOldPic = nullptr;
    // Set, when given, to where this frame drew something other than OldPic: the whole
    // frame where a handler or the style's own drawing may have drawn anywhere.
    Region* drawnOver = nullptr;
};

// The frame notation every style is written in.
struct FrameNotation {
    int W = 0, H = 0; // size of NewPic (and Screen, OldPic)
    int P = 0;        // Progress, 0..100
    int X = 0, Y = 0; // progress extents
    int L = 0;        // longer side
    int K = 0;        // MulDiv(L, Step, 90)
};

// What a style works out its frame from: the notation and the frame's inputs.
struct Frame : FrameNotation {
    const FrameInputs& in;
};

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

// A style that draws nothing itself: NewPic's Src stretched onto Screen's Dst, after
// the extra pieces in order.
struct RectangleResult {
    Rect Dst; // in Screen
    Rect Src; // in NewPic
    std::vector<ExtraPiece> pieces;
};

// A style that says where NewPic shows: exactly the pixels of `shown`, in place.
struct RegionResult {
    Region shown;
};

// A style that draws into Screen itself once OldPic is restored. What its drawing will
// paint, `painted`, is worked out before: OldPic need not be restored there, and the
// next frame of the run restores it only where this one painted. A drawing paints over
// all of `painted` and nothing else (a custom-draw handler may draw anywhere, which the
// frame builder knows).
struct WholeFrameResult {
    Region painted;
    void (*draw)(const Frame&) = nullptr;
    // An instant style ends the run at this Progress instead of drawing.
    std::optional<int> endsAt;
};

using StyleResult = std::variant<RectangleResult, RegionResult, WholeFrameResult>;

// A catalogue entry: works out a frame of its style.
using Style = StyleResult (*)(const Frame&);

} // namespace vistrel
