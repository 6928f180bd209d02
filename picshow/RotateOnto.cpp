#include "picshow/RotateOnto.h"

#include "platform/raster/CpuFeatures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace vistrel {

namespace {

// The first x in [0, count) where `reached` holds, for a `reached` that once true stays
// true as x grows (count when it never holds).
template <typename Predicate>
int firstWhere(int count, Predicate reached)
{
    int low = 0, high = count;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (reached(mid))
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

// The columns [first, end) where 0 <= source(x) < limit, for a source position that is
// monotone in x (rising or falling): one interval, found by bisection.
template <typename Source>
std::pair<int, int> columnsInside(int count, int limit, bool rising, Source source)
{
    if (rising)
        return {firstWhere(count, [&](int x) { return source(x) >= 0; }),
                firstWhere(count, [&](int x) { return source(x) >= limit; })};
    return {firstWhere(count, [&](int x) { return source(x) < limit; }),
            firstWhere(count, [&](int x) { return source(x) < 0; })};
}

// The inverse mapping of one call: for destination pixel (x, y), the source pixel
// (round(dx cos - dy sin) + pivotX, round(dx sin + dy cos) + pivotY).
class InverseRotation {
public:
    InverseRotation(const Bitmap24& src, int pivotX, int pivotY, double angle)
        : src_(src)
        , pivotX_(pivotX)
        , pivotY_(pivotY)
        , sin_(double(std::sin(static_cast<long double>(angle))))
        , cos_(double(std::cos(static_cast<long double>(angle))))
    {
    }

    // The column terms dx cos and dx sin, the same for every row.
    void prepareColumns(int width)
    {
        columnCos_.resize(width);
        columnSin_.resize(width);
        for (int x = 0; x < width; ++x) {
            columnCos_[x] = double(x - pivotX_) * cos_;
            columnSin_[x] = double(x - pivotX_) * sin_;
        }
    }

    // The columns [first, end) of row y whose source lies inside the picture. Each source
    // coordinate is monotone along the row (rounding keeps the order of dx cos and
    // dx sin), so they are one run.
    std::pair<int, int> insideRun(int y) const
    {
        const int width = int(columnCos_.size());
        const auto [firstX, endX] =
            columnsInside(width, src_.width(), cos_ >= 0, [&](int x) { return sourceX(x, y); });
        const auto [firstY, endY] =
            columnsInside(width, src_.height(), sin_ >= 0, [&](int x) { return sourceY(x, y); });
        return {std::max(firstX, firstY), std::min(endX, endY)};
    }

    // Copies the source pixels of row y, columns [from, to), all inside the picture.
    // Each version forms every offset with the same double operations in the same
    // order, so they agree to the byte; VISTREL_NO_AVX2 picks the first.
    void draw(std::uint8_t* out, int y, int from, int to) const
    {
#if defined(__x86_64__) || defined(__i386__)
        if (UseAvx2()) {
            drawAvx2(out, y, from, to);
            return;
        }
#endif
        drawSse2(out, y, from, to);
    }

    void drawSse2(std::uint8_t* out, int y, int from, int to) const
    {
        const double rowSin = double(y - pivotY_) * sin_;
        const double rowCos = double(y - pivotY_) * cos_;
        // A pixel is copied as one 4-byte word (the source has read slack past its last
        // pixel); the fourth byte lands on the next pixel of the run, which is written
        // after it. The last pixel of the run is copied byte by byte.
        // Held here: the stores could alias the bitmap's and the vectors' own pointers,
        // which would be read again for every pixel.
        const std::uint8_t* const source = src_.bits();
        const double* const columnCos = columnCos_.data();
        const double* const columnSin = columnSin_.data();
        auto copyWord = [&](int x, std::ptrdiff_t sourceOffset) { std::memcpy(out + 3 * x, source + sourceOffset, 4); };
        auto copyLast = [&](int x, std::ptrdiff_t sourceOffset) { std::memcpy(out + 3 * x, source + sourceOffset, 3); };
        int x = from;
#if defined(__SSE2__)
        // Two pixels at a time: the same roundings as roundHalfEven, and the source
        // byte offset 3 sx + stride sy formed exactly in doubles (far below 2^53).
        const __m128d shift = _mm_set1_pd(kRoundingShift);
        const __m128d rowSinV = _mm_set1_pd(rowSin), rowCosV = _mm_set1_pd(rowCos);
        const __m128d three = _mm_set1_pd(3.0), stride = _mm_set1_pd(double(src_.stride()));
        const __m128d pivotOffset = _mm_set1_pd(3.0 * pivotX_ + double(src_.stride()) * pivotY_);
        // Where a later row reads, roughly; only a hint, so it may fall outside the
        // picture (an integer, never a pointer, until then).
        const std::uintptr_t ahead = reinterpret_cast<std::uintptr_t>(source) + std::uintptr_t(rowsAheadOffset());
        for (; x + 2 < to; x += 2) {
            __m128d u = _mm_sub_pd(_mm_loadu_pd(columnCos + x), rowSinV);
            __m128d v = _mm_add_pd(_mm_loadu_pd(columnSin + x), rowCosV);
            u = _mm_sub_pd(_mm_add_pd(u, shift), shift);
            v = _mm_sub_pd(_mm_add_pd(v, shift), shift);
            const __m128d offset =
                _mm_add_pd(_mm_add_pd(_mm_mul_pd(u, three), _mm_mul_pd(v, stride)), pivotOffset);
            const __m128i offsets = _mm_cvttpd_epi32(offset);
            __builtin_prefetch(
                reinterpret_cast<const void*>(ahead + std::uintptr_t(_mm_cvtsi128_si32(offsets))));
            copyWord(x, _mm_cvtsi128_si32(offsets));
            copyWord(x + 1, _mm_cvtsi128_si32(_mm_srli_si128(offsets, 4)));
        }
#endif
        for (; x < to; ++x) {
            const std::ptrdiff_t offset =
                std::ptrdiff_t(sourceY(x, y)) * std::ptrdiff_t(src_.stride()) + 3 * sourceX(x, y);
            x + 1 < to ? copyWord(x, offset) : copyLast(x, offset);
        }
    }

#if defined(__x86_64__) || defined(__i386__)
    // Four pixels at a time, then as drawSse2. No fused multiply-add: each product and
    // sum is rounded on its own, as in the other versions.
    __attribute__((target("avx2"))) void drawAvx2(std::uint8_t* out, int y, int from, int to) const
    {
        const double rowSin = double(y - pivotY_) * sin_;
        const double rowCos = double(y - pivotY_) * cos_;
        const __m256d shift = _mm256_set1_pd(kRoundingShift);
        const __m256d rowSinV = _mm256_set1_pd(rowSin), rowCosV = _mm256_set1_pd(rowCos);
        const __m256d three = _mm256_set1_pd(3.0), stride = _mm256_set1_pd(double(src_.stride()));
        const __m256d pivotOffset = _mm256_set1_pd(3.0 * pivotX_ + double(src_.stride()) * pivotY_);
        // Held, as in drawSse2.
        const std::uint8_t* const source = src_.bits();
        const double* const columnCos = columnCos_.data();
        const double* const columnSin = columnSin_.data();
        const std::uintptr_t ahead = reinterpret_cast<std::uintptr_t>(source) + std::uintptr_t(rowsAheadOffset());
        int x = from;
        // Each pixel is copied as one 4-byte word whose fourth byte lands on the next
        // pixel, written after it: the steps leave the run's last pixel to drawSse2.
        for (; x + 4 < to; x += 4) {
            __m256d u = _mm256_sub_pd(_mm256_loadu_pd(columnCos + x), rowSinV);
            __m256d v = _mm256_add_pd(_mm256_loadu_pd(columnSin + x), rowCosV);
            u = _mm256_sub_pd(_mm256_add_pd(u, shift), shift);
            v = _mm256_sub_pd(_mm256_add_pd(v, shift), shift);
            const __m256d offset =
                _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(u, three), _mm256_mul_pd(v, stride)), pivotOffset);
            const __m128i offsets = _mm256_cvttpd_epi32(offset);
            const std::uint64_t low = std::uint64_t(_mm_cvtsi128_si64(offsets));
            const std::uint64_t high = std::uint64_t(_mm_extract_epi64(offsets, 1));
            // Every other pixel's line asked for, as in the two-pixel steps: a steep turn
            // reads a new line for nearly every pixel.
            __builtin_prefetch(reinterpret_cast<const void*>(ahead + std::uintptr_t(std::int32_t(low))));
            __builtin_prefetch(reinterpret_cast<const void*>(ahead + std::uintptr_t(std::int32_t(high))));
            std::memcpy(out + 3 * x, source + std::int32_t(low), 4);
            std::memcpy(out + 3 * (x + 1), source + std::int32_t(low >> 32), 4);
            std::memcpy(out + 3 * (x + 2), source + std::int32_t(high), 4);
            std::memcpy(out + 3 * (x + 3), source + std::int32_t(high >> 32), 4);
        }
        drawSse2(out, y, x, to);
    }
#endif

private:
    // Rows ahead of the one drawn whose source lines are asked for: a slanted row reads
    // each source line first where the prefetcher, which follows straight walks, cannot
    // see it coming.
    static constexpr int kRowsAhead = 2;

    // The byte distance in the source between a pixel's source and that of the pixel
    // kRowsAhead rows below it.
    std::ptrdiff_t rowsAheadOffset() const
    {
        return 3 * std::ptrdiff_t(std::lround(-kRowsAhead * sin_))
             + std::ptrdiff_t(src_.stride()) * std::lround(kRowsAhead * cos_);
    }

    int sourceX(int x, int y) const
    {
        return roundHalfEven(columnCos_[x] - double(y - pivotY_) * sin_) + pivotX_;
    }
    int sourceY(int x, int y) const
    {
        return roundHalfEven(columnSin_[x] + double(y - pivotY_) * cos_) + pivotY_;
    }

    const Bitmap24& src_;
    int pivotX_, pivotY_;
    double sin_, cos_;
    std::vector<double> columnCos_, columnSin_;
};

} // namespace

Region RotatedArea(const Bitmap24& dst, const Bitmap24& src, int pivotX, int pivotY,
                   double angle)
{
    const int width = std::min(dst.width(), src.width());
    const int height = std::min(dst.height(), src.height());
    InverseRotation rotation(src, pivotX, pivotY, angle);
    rotation.prepareColumns(width);
    std::vector<Rect> runs;
    for (int y = 0; y < height; ++y) {
        const auto [from, to] = rotation.insideRun(y);
        if (from < to)
            runs.push_back({from, y, to, y + 1});
    }
    return Region::fromRects(runs);
}

void RotateOnto(Bitmap24& dst, const Bitmap24& src, int pivotX, int pivotY, double angle)
{
    const int width = std::min(dst.width(), src.width());
    const int height = std::min(dst.height(), src.height());
    InverseRotation rotation(src, pivotX, pivotY, angle);
    rotation.prepareColumns(width);
    for (int y = 0; y < height; ++y) {
        const auto [from, to] = rotation.insideRun(y);
        if (from < to)
            rotation.draw(dst.row(y), y, from, to);
    }
}

} // namespace vistrel
