#include "platform/raster/FrameMerge.h"

#include "platform/raster/StreamedRow.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vistrel {

namespace {

// Below this many pixels per span and gap on average, a band is finer than its calls to
// memcpy are worth, and its rows are blended through a byte mask instead.
constexpr int kFinePeriod = 64;

// The pieces of a row made of spans: the gaps (row padding included) from `outside`,
// the spans from `inside`.
void spanPieces(const std::uint8_t* outside, const std::uint8_t* inside, std::size_t stride,
                const std::vector<Span>& spans, std::vector<RowPiece>& pieces)
{
    pieces.clear();
    std::size_t at = 0;
    const auto add = [&](std::size_t end, const std::uint8_t* from) {
        if (end > at)
            pieces.push_back({at, end, from + at});
        at = end;
    };
    for (const Span& s : spans) {
        add(3 * std::size_t(s.left), outside);
        add(3 * std::size_t(s.right), inside);
    }
    add(stride, outside);
}

// How many rows ahead the sources are asked for: the pieces break the reads' streams at
// every row, which the hardware prefetcher follows late.
constexpr int kRowsAhead = 4;
constexpr int kTallBand = 4 * kRowsAhead;

void fillMask(std::vector<std::uint8_t>& mask, std::size_t stride,
              const std::vector<Span>& spans)
{
    mask.assign(stride, 0);
    for (const Span& s : spans)
        std::fill(mask.begin() + 3 * s.left, mask.begin() + 3 * s.right, std::uint8_t(0xFF));
}

// Each byte from `inside` where the mask is set, from `outside` where it is clear.
void blendRow(std::uint8_t* to, const std::uint8_t* outside, const std::uint8_t* inside,
              const std::uint8_t* mask, std::size_t n)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const auto load = [i](const std::uint8_t* p) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        };
        const __m128i m = load(mask);
        const __m128i bytes = _mm_or_si128(_mm_and_si128(m, load(inside)), _mm_andnot_si128(m, load(outside)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), bytes);
    }
#endif
    for (; i < n; ++i)
        to[i] = std::uint8_t((inside[i] & mask[i]) | (outside[i] & ~mask[i]));
}

} // namespace

void MergeThroughRegion(Bitmap24& target, const Bitmap24& outside, const Bitmap24& inside,
                        const Region& region)
{
    const int w = target.width(), h = target.height();
    if (outside.width() != w || outside.height() != h || inside.width() != w || inside.height() != h)
        throw std::invalid_argument("MergeThroughRegion needs three bitmaps of the same size");
    const std::size_t stride = target.stride();
    // Rows no band touches are one copy from `outside` each stretch.
    const auto copyOutsideRows = [&](int top, int bottom) {
        if (top < bottom)
            std::memcpy(target.row(top), outside.row(top), stride * std::size_t(bottom - top));
    };
    std::vector<Span> spans;
    std::vector<std::uint8_t> mask;
    std::vector<RowPiece> pieces;
    int y = 0;
    for (const Region::Band& band : region.bands()) {
        const int top = std::max(band.top, y), bottom = std::min(band.bottom, h);
        if (top >= bottom)
            continue;
        copyOutsideRows(y, top);
        region.spansWithin(band, 0, w, spans);
        const bool fine = spans.size() * kFinePeriod > std::size_t(w);
        // Rows streamed past the cache need their sources asked for ahead, within the
        // band; the short bands of a jagged edge (a noise wipe's) copy faster piece by piece.
        const bool tall = bottom - top >= kTallBand;
        if (fine)
            fillMask(mask, stride, spans);
        for (int row = top; row < bottom; ++row) {
            if (fine)
                blendRow(target.row(row), outside.row(row), inside.row(row), mask.data(), stride);
            else {
                spanPieces(outside.row(row), inside.row(row), stride, spans, pieces);
                if (!tall) {
                    writeRowBaseline(target.row(row), pieces);
                    continue;
                }
                if (row + kRowsAhead < bottom)
                    for (const RowPiece& piece : pieces)
                        prefetchPiece(piece, kRowsAhead * std::ptrdiff_t(stride));
                writeRowStreamed(target.row(row), pieces);
            }
        }
        y = bottom;
    }
    copyOutsideRows(y, h);
    finishStreamedRows();
}

} // namespace vistrel
