/*
 * Turns a frame size into plain rectangle lists, right and bottom edges exclusive, from which
 * callers build regions.
 */
#include "bench/platform/raster/RasterFixtures.h"

namespace vistrel {

std::vector<Rect> stripRects(int width, int height, int bands)
{
    std::vector<Rect> rects;
    for (int k = 0; k < bands; ++k) {
        // Multiplying before dividing leaves no gaps between bands: 1080 rows in 300 bands start
        // at 0, 3, 7, 10.
        const int top = k * height / bands;
        const int bottom = (k + 1) * height / bands;
        if (k % 2 == 0) {
            rects.push_back({0, top, width, bottom});
        } else {
            rects.push_back({0, top, width / 2, bottom});
            rects.push_back({width / 2 + 1, top, width, bottom});
        }
    }
    return rects;
}

std::vector<Rect> latticeRects(int width, int height)
{
    std::vector<Rect> rects;
    for (int y = 0; y < height; y += 10)
        rects.push_back({0, y, width, y + 5});
    // Columns cross the rows already listed, so these rectangles overlap.
    for (int x = 0; x < width; x += 10)
        rects.push_back({x, 0, x + 5, height});
    return rects;
}

} // namespace vistrel
