#pragma once

#include "platform/raster/Bitmap.h"
#include "platform/raster/Color.h"
#include "platform/raster/Rect.h"

namespace vistrel {

// Where the two pictures of a pair go on a screen: side by side on a landscape screen,
// one above the other on a portrait one, a small gap between the halves.
struct PairLayout {
    Rect first;
    Rect second;
    bool sideBySide = true;
    int gap = 0;
};

PairLayout pairLayoutFor(int screenWidth, int screenHeight);

// The pair as one picture for the screen of `layout`: `first` and `second`, each decoded
// for its half (fitted, or filled to the whole half), `layout.gap` apart and each
// centred across, over `matte` where neither lies. Filled halves make a picture of the
// whole screen; fitted ones the box around both, which the show centres like any
// fitted picture.
Bitmap24 composedPair(const Bitmap24& first, const Bitmap24& second, const PairLayout& layout, Rgb matte);

} // namespace vistrel
