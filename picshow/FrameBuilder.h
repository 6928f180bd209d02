#pragma once

#include "picshow/Frame.h"

#include <functional>

namespace vistrel {

// What one frame is composed from and reports to. The events receive (NewPic, Screen).
// `style` and `step` are read after onBeforeNewFrame, whose caller may change them in
// these inputs for the frame it is in.
struct FrameInputs {
    Bitmap24& Screen;
    const Bitmap24& OldPic;
    const Bitmap24& NewPic;
    int style = 0;
    int step = 4;
    // A reverse run: style 0 without a handler then jumps to its end, Progress 0.
    bool reverse = false;
    std::function<void(const Rect&)> invalidateArea;
    std::function<void(const Bitmap24& picture, Bitmap24& screen)> onBeforeNewFrame;
    std::function<void(const Bitmap24& picture, Bitmap24& screen)> onCustomDraw;
    std::function<void(const Bitmap24& picture, Bitmap24& screen)> onAfterNewFrame;
};

// Computes W, H, P, X, Y, L, K for a frame of the given size and Progress.
Frame frameNotation(Bitmap24& screen, const Bitmap24& newPic, int progress, int step);

// One frame: restore OldPic, let the style draw what `progress` reveals, apply the
// result, invalidate. Returns whether a frame was composed (false for a style above the
// catalogue, or when a handler started a transition that resized Screen). Style 0 without a custom-draw handler is instant: it shows NewPic and
// sets `progress` to 100, or in a reverse run leaves OldPic and sets it to 0.
bool ComposeFrame(const FrameInputs& in, int& progress);

} // namespace vistrel
