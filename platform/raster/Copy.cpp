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

// Copies the source pixels of one row into target columns [from, to).
class RowCopier24 {
public:
    explicit RowCopier24(const AxisMap& cols) : cols_(cols), identity_(cols.isIdentityRun())
    {
        offsets_.reserve(cols.sources().size());
        for (int s : cols.sources())
            offsets_.push_back(3 * std::size_t(s));
    }
    void operator()(std::uint8_t* dst, const std::uint8_t* srcRow, int from, int to) const
    {
        const std::size_t* offset = offsets_.data() + (from - cols_.first());
        if (identity_) {
            std::memcpy(dst, srcRow + *offset, 3 * std::size_t(to - from));
            return;
        }
        for (int x = from; x < to; ++x, dst += 3, ++offset) {
            const std::uint8_t* s = srcRow + *offset;
            dst[0] = s[0];
            dst[1] = s[1];
            dst[2] = s[2];
        }
    }

private:
    const AxisMap& cols_;
    bool identity_;
    std::vector<std::size_t> offsets_;
};

class RowCopierXrgb {
public:
    explicit RowCopierXrgb(const AxisMap& cols) : cols_(cols)
    {
        offsets_.reserve(cols.sources().size());
        for (int s : cols.sources())
            offsets_.push_back(3 * std::size_t(s));
    }
    void operator()(std::uint8_t* dstBytes, const std::uint8_t* srcRow, int from, int to) const
    {
        auto* dst = reinterpret_cast<std::uint32_t*>(dstBytes);
        const std::size_t* offset = offsets_.data() + (from - cols_.first());
        for (int x = from; x < to; ++x, ++dst, ++offset) {
            const std::uint8_t* s = srcRow + *offset;
            *dst = std::uint32_t(s[0]) | (std::uint32_t(s[1]) << 8) | (std::uint32_t(s[2]) << 16);
        }
    }

private:
    const AxisMap& cols_;
    std::vector<std::size_t> offsets_;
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
                copyRow(dst, srcRow, from, to);
        }
        previousSource = sy;
        previousBand = currentBand;
    }
}

} // namespace

void StretchBlt(Bitmap24& target, const Rect& dst, const Bitmap24& source, const Rect& src,
                const Region* clip)
{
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
