#pragma once

#include "platform/raster/Bitmap.h"
#include "platform/raster/Color.h"

#include <string>

namespace vistrel {

// How text is put onto a bitmap: the drawing surface's font, colours and alignment.
// The defaults are those of a fresh bitmap's surface: an 8-point sans-serif font,
// black text, and a white fill behind it.
struct TextStyle {
    std::string family = "Sans Serif";
    int pointSize = 8;
    Rgb color{0, 0, 0};
    Rgb fill{255, 255, 255};
    bool opaque = true;          // the text's box is filled with `fill` first
    bool centreOnBaseline = false; // (x, y) is the text's horizontal centre on its baseline,
                                   // otherwise its top-left corner
};

// Draws UTF-8 `text` onto `bitmap` at (x, y). Returns the rectangle it painted.
Rect DrawText(Bitmap24& bitmap, int x, int y, const std::string& text, const TextStyle& style = {});

} // namespace vistrel
