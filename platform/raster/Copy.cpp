#include "platform/raster/Copy.h"

#include "platform/raster/AxisMap.h"
#include "platform/raster/Region.h"
#include "platform/raster/RowGather.h"

#include <algorithm>
#include <cstring>
#include <optional>

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#endif

// All copies here share one shape: both axes are mapped once (AxisMap), then rows
// are walked with pointers. A destination row whose source row and clip spans equal
// the previous row's is a byte copy of that row, which makes enlarging cheap.

namespace vistrel {

namespace {

template <typename Format>
std::uint8_t* pixelAt(Bitmap<Format>& b, int x, int y)
{
    return reinterpret_cast<std::uint8_t*>(b.row(y)) + Format::kPixelBytes * std::size_t(x);
}
template <typename Format>
constexpr std::size_t bytesPerPixel(const Bitmap<Format>&)
{
    return Format::kPixelBytes;
}

// The byte offset in a source row of every mapped column.
std::vector<std::uint32_t> columnOffsets(const AxisMap& cols)
{
    std::vector<std::uint32_t> offsets;
    offsets.reserve(cols.sources().size());
    for (int s : cols.sources())
        offsets.push_back(3 * std::uint32_t(s));
    return offsets;
}

// A byte move sized for the narrow spans of column and lattice regions (a few pixels
// each, hundreds a row): two overlapping fixed-size moves instead of a memcpy call.
inline void copyBytes(std::uint8_t* dst, const std::uint8_t* src, std::size_t n)
{
    if (n >= 64) {
        std::memcpy(dst, src, n);
    } else if (n >= 32) {
        std::memcpy(dst, src, 32);
        std::memcpy(dst + n - 32, src + n - 32, 32);
    } else if (n >= 16) {
        std::memcpy(dst, src, 16);
        std::memcpy(dst + n - 16, src + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(dst, src, 8);
        std::memcpy(dst + n - 8, src + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(dst, src, 4);
        std::memcpy(dst + n - 4, src + n - 4, 4);
    } else {
        for (std::size_t i = 0; i < n; ++i)
            dst[i] = src[i];
    }
}

// Asks the cache for the lines of [p, p + n).
inline void prefetchBytes(const std::uint8_t* p, std::size_t n)
{
    for (std::size_t i = 0; i < n; i += 64)
        __builtin_prefetch(p + i);
    __builtin_prefetch(p + n - 1);
}

// n pixels from `high` downwards (high, high - 1 pixel, ...) to `dst` upwards.
inline void copyReversedPixels(std::uint8_t* dst, const std::uint8_t* high, int n)
{
    for (; n > 0; --n, dst += 3, high -= 3)
        std::memcpy(dst, high, 3);
}

#if defined(__x86_64__) || defined(__i386__)
// Five pixels a step with one byte shuffle. The load takes the byte after `high`'s
// pixel (a later pixel of the row, its padding or Bgr24::kReadSlack); the store's
// sixteenth byte lands on the next pixel of the run, written in the step after.
__attribute__((target("ssse3"))) void copyReversedPixelsSsse3(std::uint8_t* dst,
                                                               const std::uint8_t* high, int n)
{
    const __m128i reverseFive = _mm_setr_epi8(12, 13, 14, 9, 10, 11, 6, 7, 8, 3, 4, 5, 0, 1, 2, 15);
    for (; n > 5; n -= 5, dst += 15, high -= 15) {
        const __m128i five = _mm_loadu_si128(reinterpret_cast<const __m128i*>(high - 12));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_shuffle_epi8(five, reverseFive));
    }
    copyReversedPixels(dst, high, n);
}

const bool hasSsse3 = __builtin_cpu_supports("ssse3");
#endif

void copyReversed(std::uint8_t* dst, const std::uint8_t* high, int n)
{
#if defined(__x86_64__) || defined(__i386__)
    if (hasSsse3) {
        copyReversedPixelsSsse3(dst, high, n);
        return;
    }
#endif
    copyReversedPixels(dst, high, n);
}

// Copies the source pixels of one row into 24-bit target columns [from, to). An axis
// made of long runs (unscaled, mirrored, or nearly so like the folded wipe's strip) is
// copied run by run as byte moves; a scaled one is gathered column by column (RowGather).
class RowCopier24 {
public:
    RowCopier24(const AxisMap& cols, const Bitmap24& source) : first_(cols.first()), runs_(cols.runs())
    {
        byRuns_ = runs_.size() * kShortestAverageRun <= cols.sources().size();
        if (!runs_.empty())
            identityShift_ = runs_[0].srcFirst - runs_[0].dstFirst;
        if (!byRuns_)
            gather_.emplace(columnOffsets(cols), 3 * std::size_t(source.width()));
    }
    void operator()(std::uint8_t* dst, const std::uint8_t* srcRow, const std::uint8_t* aheadRow,
                    int from, int to) const
    {
        if (runs_.size() == 1 && runs_[0].step > 0)
            copyBytes(dst, srcRow + 3 * std::size_t(from + identityShift_), 3 * std::size_t(to - from));
        else if (byRuns_)
            copyRuns(dst, srcRow, aheadRow, from, to);
        else
            gather_->copy(dst, srcRow, aheadRow, from - first_, to - first_);
    }

private:
    static constexpr std::size_t kShortestAverageRun = 16;

    void copyRuns(std::uint8_t* dst, const std::uint8_t* srcRow, const std::uint8_t* aheadRow,
                  int from, int to) const
    {
        auto run = std::upper_bound(runs_.begin(), runs_.end(), from,
                                    [](int d, const AxisMap::Run& r) { return d < r.dstFirst; });
        for (--run; from < to; ++run) {
            const int end = std::min(to, run->dstFirst + run->length);
            const int n = end - from;
            const int s = run->srcFirst + (from - run->dstFirst) * run->step;
            if (run->step > 0)
                copyBytes(dst, srcRow + 3 * std::size_t(s), 3 * std::size_t(n));
            else {
                // A mirrored run walks its row downwards, which the prefetcher follows late.
                prefetchBytes(aheadRow + 3 * std::size_t(s - n + 1), 3 * std::size_t(n));
                copyReversed(dst, srcRow + 3 * std::size_t(s), n);
            }
            dst += 3 * std::size_t(n);
            from = end;
        }
    }

    int first_;
    std::vector<AxisMap::Run> runs_;
    bool byRuns_ = false;
    int identityShift_ = 0; // source minus destination column of a single upward run
    std::optional<RowGather<3>> gather_;
};

class RowCopierXrgb {
public:
    RowCopierXrgb(const AxisMap& cols, const Bitmap24& source)
        : first_(cols.first()), gather_(columnOffsets(cols), 3 * std::size_t(source.width()))
    {
    }
    void operator()(std::uint8_t* dst, const std::uint8_t* srcRow, const std::uint8_t* aheadRow,
                    int from, int to) const
    {
        gather_.copy(dst, srcRow, aheadRow, from - first_, to - first_);
    }

private:
    int first_;
    RowGather<4> gather_;
};

// How far ahead rows are asked for: a narrow piece (a folded wipe's strip) takes
// less time a row than memory takes to answer.
constexpr int kRowsAhead = 4;

// Asks the cache for what a narrow piece (a folded wipe's strip) reads and writes a few
// rows ahead. Such a piece touches a few lines a row, each row on a new page, which the
// hardware prefetcher does not follow: left alone, its reads and its stores wait on
// memory row by row. Wide copies stream well without it.
template <typename Target>
class NarrowPieceAhead {
public:
    NarrowPieceAhead(Target& target, const AxisMap& cols, const Region* clip)
        : target_(target), first_(cols.first()),
          targetBytes_(bytesPerPixel(target) * std::size_t(cols.end() - cols.first())),
          narrow_(!clip && 4 * (cols.end() - cols.first()) <= target.width())
    {
        const auto [lowest, highest] = std::ranges::minmax_element(cols.sources());
        sourceOffset_ = 3 * std::size_t(*lowest);
        sourceBytes_ = 3 * std::size_t(*highest - *lowest + 1);
    }
    // Kept inline: out of line, a function of nothing but prefetches counts as having
    // no effect, and the optimiser drops its calls.
    [[gnu::always_inline]] void prefetch(int targetRow, const std::uint8_t* sourceRow) const
    {
        if (!narrow_)
            return;
        prefetchBytes(pixelAt(target_, first_, targetRow), targetBytes_);
        prefetchBytes(sourceRow + sourceOffset_, sourceBytes_);
    }

private:
    Target& target_;
    int first_;
    std::size_t targetBytes_;
    bool narrow_;
    std::size_t sourceOffset_ = 0, sourceBytes_ = 0;
};

template <typename Target, typename RowCopier>
void stretchRows(Target& target, const AxisMap& cols, const AxisMap& rows,
                 const Bitmap24& source, const Region* clip, const RowCopier& copyRow)
{
    if (cols.isEmpty() || rows.isEmpty())
        return;
    std::vector<Span> spans{{cols.first(), cols.end()}};
    const std::size_t pixelBytes = bytesPerPixel(target);
    const NarrowPieceAhead<Target> narrowPiece(target, cols, clip);

    auto band = clip ? clip->bands().begin() : std::vector<Region::Band>::const_iterator();
    const auto bandsEnd = clip ? clip->bands().end() : band;
    const Region::Band* previousBand = nullptr;
    int previousSource = -1;
    for (int y = rows.first(); y < rows.end(); ++y) {
        const Region::Band* currentBand = nullptr;
        if (clip) {
            while (band != bandsEnd && band->bottom <= y)
                ++band;
            if (band == bandsEnd)
                break;
            if (band->top > y) {
                y = std::min(band->top, rows.end()) - 1;
                previousSource = -1;
                continue;
            }
            currentBand = &*band;
            if (currentBand != previousBand)
                clip->spansWithin(*band, cols.first(), cols.end(), spans);
        }
        const int sy = rows.sourceOf(y);
        const bool repeat = sy == previousSource && currentBand == previousBand;
        const std::uint8_t* srcRow = source.row(sy);
        const std::uint8_t* aheadRow = y + kRowsAhead < rows.end()
                                          ? source.row(rows.sourceOf(y + kRowsAhead))
                                          : srcRow;
        std::uint8_t* dstRow = pixelAt(target, 0, y);
        if (y + kRowsAhead < rows.end())
            narrowPiece.prefetch(y + kRowsAhead, aheadRow);
        for (const Span& span : spans) {
            std::uint8_t* dst = dstRow + pixelBytes * std::size_t(span.left);
            if (repeat)
                copyBytes(dst, dst - target.stride(), pixelBytes * std::size_t(span.right - span.left));
            else
                copyRow(dst, srcRow, aheadRow, span.left, span.right);
        }
        previousSource = sy;
        previousBand = currentBand;
    }
}

} // namespace

void StretchBlt(Bitmap24& target, const Rect& dst, const Bitmap24& source, const Rect& src,
                const Region* clip)
{
    // A copy within one bitmap reads what it has not yet overwritten.
    if (&target == &source) {
        const Bitmap24 snapshot = source.clone();
        StretchBlt(target, dst, snapshot, src, clip);
        return;
    }
    const AxisMap cols(dst.left, dst.width(), src.left, src.width(), 0, target.width(),
                       source.width());
    const AxisMap rows(dst.top, dst.height(), src.top, src.height(), 0, target.height(),
                       source.height());
    stretchRows(target, cols, rows, source, clip, RowCopier24(cols, source));
}

void CopyThroughRegion(Bitmap24& target, const Bitmap24& source, const Region& clip)
{
    StretchBlt(target, source.rect(), source, source.rect(), &clip);
}

void DrawBitmap(BitmapXrgb& target, int x, int y, const Bitmap24& source, const Rect& limit)
{
    DrawBitmapScaled(target, source.rect().translated(x, y), source, limit);
}

void DrawBitmapScaled(BitmapXrgb& target, const Rect& dst, const Bitmap24& source,
                      const Rect& limit)
{
    const Rect area = IntersectRect(limit, target.rect());
    if (area.isEmpty())
        return;
    const AxisMap cols(dst.left, dst.width(), 0, source.width(), area.left, area.right,
                       source.width());
    const AxisMap rows(dst.top, dst.height(), 0, source.height(), area.top, area.bottom,
                       source.height());
    stretchRows(target, cols, rows, source, nullptr, RowCopierXrgb(cols, source));
}

} // namespace vistrel
