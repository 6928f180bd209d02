/*
 * Splits a screen into two halves with a gap, and copies two decoded pictures into one bitmap. The
 * layout's rectangles give the sizes to decode for; composing uses just its direction and gap, and
 * takes the measures from the pictures themselves.
 */
#include "show/PicturePair.h"

#include <algorithm>
#include <cstring>

namespace vistrel {

namespace {

// A gap that reads as two pictures, not a seam, and stays small beside them.
int gapFor(int splitSide)
{
    // A side of 1920 gives 19; below 300 the minimum of 2 applies.
    return std::max(2, splitSide / 100);
}

// Copies whole rows at three bytes a pixel without clipping, so the picture must fit inside `onto`
// at that position.
void place(Bitmap24& onto, const Bitmap24& picture, int left, int top)
{
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(onto.row(top + y) + 3 * std::ptrdiff_t(left), picture.row(y), 3 * std::size_t(picture.width()));
}

} // namespace

PairLayout pairLayoutFor(int screenWidth, int screenHeight)
{
    PairLayout layout;
    layout.sideBySide = screenWidth >= screenHeight;
    const int split = layout.sideBySide ? screenWidth : screenHeight;
    layout.gap = gapFor(split);
    // For 1920 the gap is 19 and the first half 950 wide; the second runs from 969 to 1920, taking
    // the odd pixel.
    const int firstSide = (split - layout.gap) / 2;
    if (layout.sideBySide) {
        layout.first = {0, 0, firstSide, screenHeight};
        layout.second = {firstSide + layout.gap, 0, screenWidth, screenHeight};
    } else {
        layout.first = {0, 0, screenWidth, firstSide};
        layout.second = {0, firstSide + layout.gap, screenWidth, screenHeight};
    }
    return layout;
}

Bitmap24 composedPair(const Bitmap24& first, const Bitmap24& second, const PairLayout& layout, Rgb matte)
{
    const bool across = layout.sideBySide;
    // Pictures of 600x900 and 700x800 side by side with a gap of 19 make 1319x900; the second lies
    // at left 619, top 50.
    const int along = (across ? first.width() + second.width() : first.height() + second.height()) + layout.gap;
    const int wide = across ? std::max(first.height(), second.height()) : std::max(first.width(), second.width());
    Bitmap24 pair(across ? along : wide, across ? wide : along, matte);
    if (across) {
        place(pair, first, 0, (wide - first.height()) / 2);
        place(pair, second, first.width() + layout.gap, (wide - second.height()) / 2);
    } else {
        place(pair, first, (wide - first.width()) / 2, 0);
        place(pair, second, (wide - second.width()) / 2, first.height() + layout.gap);
    }
    return pair;
}

} // namespace vistrel
