#pragma once

#include "picshow/Frame.h"

namespace vistrel {

// Computes W, H, P, X, Y, L, K for a frame of the given size and Progress.
FrameNotation frameNotation(int width, int height, int progress, int step);

// One frame: restore OldPic, let the style work out what `progress` reveals, show it,
// invalidate. Returns whether a frame was composed (false for a style above the
// catalogue, or when a handler started a transition that resized Screen). Style 0
// without a custom-draw handler is instant: it shows NewPic and sets `progress` to 100,
// or in a reverse run leaves OldPic and sets it to 0.
bool ComposeFrame(const FrameInputs& in, int& progress);

} // namespace vistrel
