#include "picshow/CrossFade.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vistrel {

namespace {

void blendBytes(std::uint8_t* d, const std::uint8_t* s, std::size_t count, unsigned keep, unsigned take)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i keepFactor = _mm_set1_epi16(std::int16_t(keep));
    const __m128i takeFactor = _mm_set1_epi16(std::int16_t(take));
    const __m128i reciprocal = _mm_set1_epi16(std::int16_t(kDivideBy100Multiplier));
    constexpr int shift = kDivideBy100Shift - 16;
    // Products reach 25500, within 16 bits; the quotient is the high half of a
    // multiply by the reciprocal, shifted.
    auto quotients = [&](__m128i bytes, __m128i factor) {
        __m128i low = _mm_mullo_epi16(_mm_unpacklo_epi8(bytes, zero), factor);
        __m128i high = _mm_mullo_epi16(_mm_unpackhi_epi8(bytes, zero), factor);
        low = _mm_srli_epi16(_mm_mulhi_epu16(low, reciprocal), shift);
        high = _mm_srli_epi16(_mm_mulhi_epu16(high, reciprocal), shift);
        return std::pair{low, high};
    };
    for (; i + 16 <= count; i += 16) {
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        auto [dLow, dHigh] = quotients(dv, keepFactor);
        auto [sLow, sHigh] = quotients(sv, takeFactor);
        __m128i sum = _mm_packus_epi16(_mm_add_epi16(dLow, sLow), _mm_add_epi16(dHigh, sHigh));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sum);
    }
#endif
    for (; i < count; ++i)
        d[i] = std::uint8_t(divideBy100(d[i] * keep) + divideBy100(s[i] * take));
}

} // namespace

void CrossFade(Bitmap24& dst, const Bitmap24& src, int percent)
{
    const unsigned take = unsigned(percent);
    const unsigned keep = 100 - take;
    const std::size_t rowBytes = std::size_t(src.width()) * 3;
    for (int y = 0; y < src.height(); ++y)
        blendBytes(dst.row(y), src.row(y), rowBytes, keep, take);
}

} // namespace vistrel
