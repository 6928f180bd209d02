#include "platform/raster/FrameCopy.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace vistrel {

namespace {

// The columns of one band of `paintedNext` that are worth going around, within the
// frame: going around breaks a row, and the reads restart at every break, which costs
// more than a few columns save. Unless they make at least half the row, the band's
// rows are copied whole.
void holesOfBand(const Region& paintedNext, const Region::Band& band, int width,
                 std::vector<Span>& holes)
{
    paintedNext.spansWithin(band, 0, width, holes);
    int total = 0;
    for (const Span& hole : holes)
        total += hole.right - hole.left;
    if (2 * total < width)
        holes.clear();
}

} // namespace

void CopyFrame(Bitmap24& target, const Bitmap24& source, const Region& paintedNext)
{
    if (target.width() != source.width() || target.height() != source.height())
        throw std::invalid_argument("CopyFrame needs two bitmaps of the same size");
    const std::size_t size = source.stride() * std::size_t(source.height());
    if (size == 0)
        return;
    // One run of bytes from the frame's start to its end, less the holes: what lies
    // between two holes (a row's end, its padding, the next row's start) is one copy.
    const std::uint8_t* const start = source.bits();
    std::size_t from = 0;
    std::vector<Span> holes;
    for (const Region::Band& band : paintedNext.bands()) {
        holesOfBand(paintedNext, band, source.width(), holes);
        if (holes.empty())
            continue;
        for (int y = std::max(band.top, 0); y < std::min(band.bottom, source.height()); ++y)
            for (const Span& hole : holes) {
                const std::size_t holeStart = std::size_t(source.row(y) - start) + 3 * std::size_t(hole.left);
                std::memcpy(target.bits() + from, start + from, holeStart - from);
                from = holeStart + 3 * std::size_t(hole.right - hole.left);
            }
    }
    std::memcpy(target.bits() + from, start + from, size - from);
}

} // namespace vistrel
