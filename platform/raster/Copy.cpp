#include "platform/raster/Copy.h"

#include "platform/raster/AxisMap.h"
#include "platform/raster/Region.h"

#include <algorithm>
#include <cstring>
#include <span>

// All copies here share one shape: both axes are mapped once (AxisMap), then rows
// are walked with pointers. A destination row whose source row and clip spans equal
// the previous row's is a byte copy of that row, which makes enlarging cheap.

namespace vistrel {

namespace {

std::uint8_t* pixelAt(Bitmap24& b, int x, int y) { return b.row(y) + 3 * std::size_t(x); }
std::uint8_t* pixelAt(BitmapXrgb& b, int x, int y)
{
    return reinterpret_cast<std::uint8_t*>(b.row(y) + x);
}
constexpr std::size_t bytesPerPixel(const Bitmap24&) { return 3; }
constexpr std::size_t bytesPerPixel(const BitmapXrgb&) { return 4; }

// A source pixel as the low 24 bits of a word; the read may take one byte of the next
// pixel or of the padding, which Bitmap24::kReadSlack keeps inside the allocation.
inline std::uint32_t load24(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v & 0xFFFFFF;
}
inline void store32(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

// The byte offset in a source row of every mapped column.
std::vector<std::uint32_t> columnOffsets(const AxisMap& cols)
{
    std::vector<std::uint32_t> offsets;
    offsets.reserve(cols.sources().size());
    for (int s : cols.sources())
        offsets.push_back(3 * std::uint32_t(s));
    return offsets;
}

// Copies the source pixels of one row into 24-bit target columns [from, to), while
// asking the cache for the source row the next destination row will read: across
// rows the walk jumps, which the hardware prefetcher does not follow on its own.
class RowCopier24 {
public:
    explicit RowCopier24(const AxisMap& cols)
        : first_(cols.first()), identity_(cols.isIdentityRun()), offsets_(columnOffsets(cols))
    {
    }
    void operator()(std::uint8_t* dst, const std::uint8_t* srcRow, const std::uint8_t* nextRow,
                    int from, int to) const
    {
        const std::uint32_t* offset = offsets_.data() + (from - first_);
        if (identity_) {
            std::memcpy(dst, srcRow + *offset, 3 * std::size_t(to - from));
            return;
        }
        int n = to - from;
        // Four pixels make exactly three words.
        for (; n >= 4; n -= 4, dst += 12, offset += 4) {
            __builtin_prefetch(nextRow + offset[0]);
            const std::uint32_t p0 = load24(srcRow + offset[0]);
            const std::uint32_t p1 = load24(srcRow + offset[1]);
            const std::uint32_t p2 = load24(srcRow + offset[2]);
            const std::uint32_t p3 = load24(srcRow + offset[3]);
            store32(dst, p0 | p1 << 24);
            store32(dst + 4, p1 >> 8 | p2 << 16);
            store32(dst + 8, p2 >> 16 | p3 << 8);
        }
        for (; n > 0; --n, dst += 3, ++offset)
            std::memcpy(dst, srcRow + *offset, 3);
    }

private:
    int first_;
    bool identity_;
    std::vector<std::uint32_t> offsets_;
};

class RowCopierXrgb {
public:
    explicit RowCopierXrgb(const AxisMap& cols) : first_(cols.first()), offsets_(columnOffsets(cols))
    {
    }
    void operator()(std::uint8_t* dstBytes, const std::uint8_t* srcRow,
                    const std::uint8_t* nextRow, int from, int to) const
    {
        auto* dst = reinterpret_cast<std::uint32_t*>(dstBytes);
        const std::uint32_t* offset = offsets_.data() + (from - first_);
        int n = to - from;
        for (; n >= 4; n -= 4, dst += 4, offset += 4) {
            __builtin_prefetch(nextRow + offset[0]);
            dst[0] = load24(srcRow + offset[0]);
            dst[1] = load24(srcRow + offset[1]);
            dst[2] = load24(srcRow + offset[2]);
            dst[3] = load24(srcRow + offset[3]);
        }
        for (; n > 0; --n)
            *dst++ = load24(srcRow + *offset++);
    }

private:
    int first_;
    std::vector<std::uint32_t> offsets_;
};

using Spans = std::span<const Region::Span>;

template <typename Target, typename RowCopier>
void stretchRows(Target& target, const AxisMap& cols, const AxisMap& rows,
                 const Bitmap24& source, const Region* clip, const RowCopier& copyRow)
{
    if (cols.isEmpty() || rows.isEmpty())
        return;
    const Region::Span whole{cols.first(), cols.end()};
    const std::size_t pixelBytes = bytesPerPixel(target);

    auto band = clip ? clip->bands().begin() : std::vector<Region::Band>::const_iterator();
    const auto bandsEnd = clip ? clip->bands().end() : band;
    const Region::Band* previousBand = nullptr;
    int previousSource = -1;
    for (int y = rows.first(); y < rows.end(); ++y) {
        Spans spans(&whole, 1);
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
            spans = Spans(clip->spans().data() + band->firstSpan, std::size_t(band->spanCount));
        }
        const int sy = rows.sourceOf(y);
        const bool repeat = sy == previousSource && currentBand == previousBand;
        const std::uint8_t* srcRow = source.row(sy);
        const std::uint8_t* nextRow =
            y + 1 < rows.end() ? source.row(rows.sourceOf(y + 1)) : srcRow;
        for (const Region::Span& span : spans) {
            const int from = std::max(span.left, cols.first());
            const int to = std::min(span.right, cols.end());
            if (span.left >= cols.end())
                break;
            if (from >= to)
                continue;
            std::uint8_t* dst = pixelAt(target, from, y);
            if (repeat)
                std::memcpy(dst, pixelAt(target, from, y - 1), pixelBytes * std::size_t(to - from));
            else
                copyRow(dst, srcRow, nextRow, from, to);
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
    stretchRows(target, cols, rows, source, clip, RowCopier24(cols));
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
    stretchRows(target, cols, rows, source, nullptr, RowCopierXrgb(cols));
}

} // namespace vistrel
