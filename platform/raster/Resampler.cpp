#include "platform/raster/Resampler.h"

#include "platform/raster/CpuFeatures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <string>

#ifdef __SSE2__
#include <immintrin.h>
#endif

// Vertical pass first, one output row at a time: the K source rows of that row are
// summed into a 16-bit row (6 fraction bits) that the horizontal pass then reduces, so
// no intermediate picture is ever held. Both passes multiply 16-bit values by 16-bit
// weights two taps at a time (pmaddwd): with SSE2, which every x86-64 has, or twice as
// wide with AVX2 where the processor has it (checked at run time; the build stays
// baseline). Elsewhere plain loops do the same sums.

namespace vistrel {

namespace {

constexpr int kLobes = 3;
constexpr int kOne = 1 << Resampler::kWeightBits;
// Fraction bits kept between the passes.
constexpr int kMidBits = 6;
constexpr int kColumnShift = Resampler::kWeightBits - kMidBits;
constexpr int kRowShift = Resampler::kWeightBits + kMidBits;
// The horizontal weights of output pixels 2p and 2p + 1 for tap pair j: four copies of
// pixel 2p's pair (its two weights in one 32-bit value), then four of pixel 2p + 1's.
constexpr int kWeightStep = 8;

double lanczos(double x)
{
    x = std::abs(x);
    if (x < 1e-9)
        return 1.0;
    if (x >= kLobes)
        return 0.0;
    const double px = std::numbers::pi * x;
    return kLobes * std::sin(px) * std::sin(px / kLobes) / (px * px);
}

// Source coordinates below 0 or past the end fold onto the edge pixel. Quantising the
// running sum rather than each weight keeps every weight within one step of its exact
// value and makes the sum exactly kOne.
Resampler::Axis makeAxis(int sourceSize, int size)
{
    const double scale = double(size) / sourceSize;
    const double stretch = std::min(scale, 1.0);
    const double support = kLobes / stretch;
    std::vector<std::vector<double>> folded(static_cast<std::size_t>(size));
    std::vector<int> first(static_cast<std::size_t>(size));
    int taps = 0;
    for (int i = 0; i < size; ++i) {
        const double centre = (i + 0.5) / scale - 0.5;
        const int from = int(std::ceil(centre - support));
        const int to = int(std::floor(centre + support));
        const int low = std::clamp(from, 0, sourceSize - 1);
        const int high = std::clamp(to, 0, sourceSize - 1);
        std::vector<double>& w = folded[std::size_t(i)];
        w.assign(std::size_t(high - low + 1), 0.0);
        for (int j = from; j <= to; ++j)
            w[std::size_t(std::clamp(j, 0, sourceSize - 1) - low)] += lanczos((j - centre) * stretch);
        first[std::size_t(i)] = low;
        taps = std::max(taps, high - low + 1);
    }
    taps += taps & 1;

    Resampler::Axis axis{taps, std::move(first), std::vector<std::int16_t>(std::size_t(size) * taps)};
    for (int i = 0; i < size; ++i) {
        const std::vector<double>& w = folded[std::size_t(i)];
        double total = 0;
        for (double v : w)
            total += v;
        double running = 0;
        long done = 0;
        for (std::size_t k = 0; k < w.size(); ++k) {
            running += w[k];
            const long upTo = std::lround(running / total * kOne);
            axis.weights[std::size_t(i) * taps + k] = std::int16_t(upTo - done);
            done = upTo;
        }
    }
    return axis;
}

std::vector<std::int32_t> spreadWeights(const Resampler::Axis& axis)
{
    const int size = int(axis.first.size());
    const int pairs = axis.taps / 2;
    std::vector<std::int32_t> spread(std::size_t(size + 1) / 2 * pairs * kWeightStep);
    for (int i = 0; i < size; ++i)
        for (int j = 0; j < pairs; ++j) {
            std::int32_t pair;
            std::memcpy(&pair, &axis.weights[std::size_t(i) * axis.taps + 2 * j], sizeof pair);
            std::int32_t* to = &spread[(std::size_t(i / 2) * pairs + j) * kWeightStep + (i % 2) * 4];
            std::fill_n(to, 4, pair);
        }
    return spread;
}

void checkSide(int side)
{
    if (side < 1 || side > Bitmap24::kMaxSide)
        throw std::invalid_argument("cannot resample to or from a side of " + std::to_string(side)
                                    + " pixels");
}

std::int16_t toMid(int sum)
{
    return std::int16_t(std::clamp((sum + (1 << (kColumnShift - 1))) >> kColumnShift, -32768, 32767));
}

#ifdef __SSE2__
__m128i weightPair(const std::int16_t* w)
{
    std::int32_t pair;
    std::memcpy(&pair, w, sizeof pair);
    return _mm_set1_epi32(pair);
}

// Sums `taps` rows over bytes [x, count) sixteen at a time; returns where it stopped.
int filterColumnsSse2(const std::uint8_t* const* rows, const std::int16_t* w, int taps, int x, int count,
                      std::int16_t* out)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi32(1 << (kColumnShift - 1));
    for (; x + 16 <= count; x += 16) {
        __m128i acc0 = zero, acc1 = zero, acc2 = zero, acc3 = zero;
        for (int k = 0; k < taps; k += 2) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + x));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k + 1] + x));
            const __m128i pair = weightPair(w + k);
            const __m128i lo = _mm_unpacklo_epi8(a, b);
            const __m128i hi = _mm_unpackhi_epi8(a, b);
            acc0 = _mm_add_epi32(acc0, _mm_madd_epi16(_mm_unpacklo_epi8(lo, zero), pair));
            acc1 = _mm_add_epi32(acc1, _mm_madd_epi16(_mm_unpackhi_epi8(lo, zero), pair));
            acc2 = _mm_add_epi32(acc2, _mm_madd_epi16(_mm_unpacklo_epi8(hi, zero), pair));
            acc3 = _mm_add_epi32(acc3, _mm_madd_epi16(_mm_unpackhi_epi8(hi, zero), pair));
        }
        auto shifted = [&](__m128i v) { return _mm_srai_epi32(_mm_add_epi32(v, half), kColumnShift); };
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_packs_epi32(shifted(acc0), shifted(acc1)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 8),
                         _mm_packs_epi32(shifted(acc2), shifted(acc3)));
    }
    return x;
}

// The same 32 bytes at a time. The unpacks work within each 128-bit half, so the
// halves of the results are put back in order before they are stored.
__attribute__((target("avx2"))) int filterColumnsAvx2(const std::uint8_t* const* rows, const std::int16_t* w,
                                                      int taps, int count, std::int16_t* out)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i half = _mm256_set1_epi32(1 << (kColumnShift - 1));
    int x = 0;
    for (; x + 32 <= count; x += 32) {
        __m256i acc0 = zero, acc1 = zero, acc2 = zero, acc3 = zero;
        for (int k = 0; k < taps; k += 2) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[k] + x));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[k + 1] + x));
            std::int32_t pair;
            std::memcpy(&pair, w + k, sizeof pair);
            const __m256i weights = _mm256_set1_epi32(pair);
            const __m256i lo = _mm256_unpacklo_epi8(a, b);
            const __m256i hi = _mm256_unpackhi_epi8(a, b);
            acc0 = _mm256_add_epi32(acc0, _mm256_madd_epi16(_mm256_unpacklo_epi8(lo, zero), weights));
            acc1 = _mm256_add_epi32(acc1, _mm256_madd_epi16(_mm256_unpackhi_epi8(lo, zero), weights));
            acc2 = _mm256_add_epi32(acc2, _mm256_madd_epi16(_mm256_unpacklo_epi8(hi, zero), weights));
            acc3 = _mm256_add_epi32(acc3, _mm256_madd_epi16(_mm256_unpackhi_epi8(hi, zero), weights));
        }
        acc0 = _mm256_srai_epi32(_mm256_add_epi32(acc0, half), kColumnShift);
        acc1 = _mm256_srai_epi32(_mm256_add_epi32(acc1, half), kColumnShift);
        acc2 = _mm256_srai_epi32(_mm256_add_epi32(acc2, half), kColumnShift);
        acc3 = _mm256_srai_epi32(_mm256_add_epi32(acc3, half), kColumnShift);
        const __m256i first = _mm256_packs_epi32(acc0, acc1);  // 0-7 | 16-23
        const __m256i second = _mm256_packs_epi32(acc2, acc3); // 8-15 | 24-31
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_permute2x128_si256(first, second, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x + 16),
                            _mm256_permute2x128_si256(first, second, 0x31));
    }
    return x;
}

// One output pixel from three-value source pixels: each 4-value load takes the next
// pixel's first value too, whose sum is dropped. `w` holds each tap pair's weights
// four times over, kWeightStep values apart.
void filterPixel(const std::int16_t* in, const std::int32_t* w, int pairs, std::uint8_t* out, bool last)
{
    __m128i acc = _mm_setzero_si128();
    for (int j = 0; j < pairs; ++j, in += 6, w += kWeightStep) {
        const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in));
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + 3));
        const __m128i weights = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w));
        acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), weights));
    }
    acc = _mm_srai_epi32(_mm_add_epi32(acc, _mm_set1_epi32(1 << (kRowShift - 1))), kRowShift);
    const __m128i words = _mm_packs_epi32(acc, acc);
    const std::uint32_t bytes = std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
    // The fourth byte is the next pixel's, written over next; the last pixel has no next.
    std::memcpy(out, &bytes, last ? 3 : 4);
}

// Two neighbouring output pixels at once, one per 128-bit lane; one 8-value load and a
// byte shuffle bring a tap pair's values side by side.
__attribute__((target("avx2"))) void filterPixelPairAvx2(const std::int16_t* in0, const std::int16_t* in1,
                                                         const std::int32_t* w, int pairs,
                                                         std::uint8_t* out, bool last)
{
    const __m256i sideBySide = _mm256_broadcastsi128_si256(
        _mm_setr_epi8(0, 1, 6, 7, 2, 3, 8, 9, 4, 5, 10, 11, 12, 13, 14, 15));
    __m256i acc = _mm256_setzero_si256();
    for (int j = 0; j < pairs; ++j, in0 += 6, in1 += 6, w += kWeightStep) {
        const __m256i v = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in0))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(in1)), 1);
        const __m256i weights = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w));
        acc = _mm256_add_epi32(acc, _mm256_madd_epi16(_mm256_shuffle_epi8(v, sideBySide), weights));
    }
    acc = _mm256_srai_epi32(_mm256_add_epi32(acc, _mm256_set1_epi32(1 << (kRowShift - 1))), kRowShift);
    const __m256i words = _mm256_packs_epi32(acc, acc);
    const __m256i bytes = _mm256_packus_epi16(words, words);
    const std::uint32_t first = std::uint32_t(_mm_cvtsi128_si32(_mm256_castsi256_si128(bytes)));
    const std::uint32_t second = std::uint32_t(_mm_cvtsi128_si32(_mm256_extracti128_si256(bytes, 1)));
    std::memcpy(out, &first, 4);
    std::memcpy(out + 3, &second, last ? 3 : 4);
}

bool hasAvx2() { return UseAvx2(); }
#else
void filterPixel(const std::int16_t* in, const std::int32_t* w, int pairs, std::uint8_t* out, bool)
{
    for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int j = 0; j < pairs; ++j, w += kWeightStep)
            sum += std::int16_t(w[0]) * in[6 * j + c] + std::int16_t(w[0] >> 16) * in[6 * j + 3 + c];
        out[c] = std::uint8_t(std::clamp((sum + (1 << (kRowShift - 1))) >> kRowShift, 0, 255));
        w -= pairs * kWeightStep;
    }
}
#endif

} // namespace

Resampler::Resampler(int sourceWidth, int sourceHeight, int width, int height)
    : sourceWidth_(sourceWidth), sourceHeight_(sourceHeight)
{
    for (int side : {sourceWidth, sourceHeight, width, height})
        checkSide(side);
    horizontal_ = makeAxis(sourceWidth, width);
    vertical_ = makeAxis(sourceHeight, height);
    rowWeights_ = spreadWeights(horizontal_);
}

void Resampler::filterColumns(const std::uint8_t* const* rows, int y, std::int16_t* out) const
{
    const int taps = vertical_.taps;
    const std::int16_t* w = vertical_.weights.data() + std::size_t(y) * taps;
    const int count = sourceWidth_ * 3;
    int x = 0;
#ifdef __SSE2__
    if (hasAvx2())
        x = filterColumnsAvx2(rows, w, taps, count, out);
    x = filterColumnsSse2(rows, w, taps, x, count, out);
#endif
    for (; x < count; ++x) {
        int sum = 0;
        for (int k = 0; k < taps; ++k)
            sum += w[k] * rows[k][x];
        out[x] = toMid(sum);
    }
}

std::vector<std::int16_t> Resampler::midRow() const
{
    // Room past the row for the horizontal taps that run over its end (weight 0) and
    // for what the last loads take beyond the pixels they need.
    return std::vector<std::int16_t>(3 * (std::size_t(sourceWidth_) + horizontal_.taps) + 8, 0);
}

void Resampler::filterRow(const std::int16_t* in, std::uint8_t* out) const
{
    const int pairs = horizontal_.taps / 2;
    const int width = this->width();
    auto from = [&](int i) { return in + 3 * std::size_t(horizontal_.first[std::size_t(i)]); };
    auto weights = [&](int i) { return rowWeights_.data() + std::size_t(i / 2) * pairs * kWeightStep + (i % 2) * 4; };
    int i = 0;
#ifdef __SSE2__
    if (hasAvx2())
        for (; i + 1 < width; i += 2)
            filterPixelPairAvx2(from(i), from(i + 1), weights(i), pairs, out + 3 * std::size_t(i), i + 2 == width);
#endif
    for (; i < width; ++i)
        filterPixel(from(i), weights(i), pairs, out + 3 * std::size_t(i), i == width - 1);
}

void Resampler::resample(const Bitmap24& source, Bitmap24& target) const
{
    if (source.width() != sourceWidth_ || source.height() != sourceHeight_
        || target.width() != width() || target.height() != height())
        throw std::invalid_argument("the bitmaps are not of the sizes the resampler was made for");
    std::vector<std::int16_t> mid = midRow();
    const int taps = vertical_.taps;
    std::vector<const std::uint8_t*> rows(static_cast<std::size_t>(taps));
    for (int y = 0; y < height(); ++y) {
        // Taps past the last row have weight 0; any row will do for them.
        const int first = vertical_.first[std::size_t(y)];
        for (int k = 0; k < taps; ++k)
            rows[std::size_t(k)] = source.row(std::min(first + k, sourceHeight_ - 1));
        filterColumns(rows.data(), y, mid.data());
        filterRow(mid.data(), target.row(y));
    }
}

Resampler::Rows::Rows(const Resampler& resampler, Bitmap24& target)
    : resampler_(resampler), target_(target),
      ring_(Bitmap24::uninitialized(resampler.sourceWidth(), std::min(resampler.vertical_.taps, resampler.sourceHeight()))),
      mid_(resampler.midRow())
{
    if (target.width() != resampler.width() || target.height() != resampler.height())
        throw std::invalid_argument("the bitmap is not of the size the resampler was made for");
}

std::uint8_t* Resampler::Rows::nextRow()
{
    return ring_.row(written_ % ring_.height());
}

void Resampler::Rows::rowWritten()
{
    ++written_;
    const Axis& vertical = resampler_.vertical_;
    const int last = resampler_.sourceHeight() - 1;
    std::vector<const std::uint8_t*> rows(static_cast<std::size_t>(vertical.taps));
    // A target row is made once the last source row its taps reach is in; the ring
    // still holds the first, as the rows a target row starts at only move down.
    while (made_ < target_.height() && std::min(vertical.first[std::size_t(made_)] + vertical.taps - 1, last) < written_) {
        const int first = vertical.first[std::size_t(made_)];
        for (int k = 0; k < vertical.taps; ++k)
            rows[std::size_t(k)] = ring_.row(std::min(first + k, last) % ring_.height());
        resampler_.filterColumns(rows.data(), made_, mid_.data());
        resampler_.filterRow(mid_.data(), target_.row(made_));
        ++made_;
    }
}

Bitmap24 Resampler::resample(const Bitmap24& source) const
{
    Bitmap24 result = Bitmap24::uninitialized(width(), height());
    resample(source, result);
    return result;
}

Bitmap24 resampled(const Bitmap24& source, int width, int height)
{
    return Resampler(source.width(), source.height(), width, height).resample(source);
}

} // namespace vistrel
