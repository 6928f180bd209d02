#include "picshow/BlendRow.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace vistrel {

namespace {

void blendBytes(std::uint8_t* d, const std::uint8_t* s, std::size_t from, std::size_t count, unsigned keep,
                unsigned take)
{
    for (std::size_t i = from; i < count; ++i)
        d[i] = std::uint8_t(percentOfByte(d[i], keep) + percentOfByte(s[i], take));
}

} // namespace

void blendRowBaseline(std::uint8_t* d, const std::uint8_t* s, std::size_t count, int percent)
{
    const unsigned keep = percentMultiplier(100 - percent), take = percentMultiplier(percent);
    std::size_t i = 0;
#if defined(__SSE2__)
    // Each byte widened to 16 bits, its share the high half of one multiply.
    const __m128i zero = _mm_setzero_si128();
    const __m128i keepFactor = _mm_set1_epi16(std::int16_t(keep));
    const __m128i takeFactor = _mm_set1_epi16(std::int16_t(take));
    for (; i + 16 <= count; i += 16) {
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i low = _mm_add_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(dv, zero), keepFactor),
                                          _mm_mulhi_epu16(_mm_unpacklo_epi8(sv, zero), takeFactor));
        const __m128i high = _mm_add_epi16(_mm_mulhi_epu16(_mm_unpackhi_epi8(dv, zero), keepFactor),
                                           _mm_mulhi_epu16(_mm_unpackhi_epi8(sv, zero), takeFactor));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(low, high));
    }
#endif
    blendBytes(d, s, i, count, keep, take);
}

#if defined(__x86_64__) || defined(__i386__)
// The baseline's steps on 32 bytes: unpacking and packing both work within each 128-bit
// half, so the bytes come back in their order.
__attribute__((target("avx2"))) void blendRowAvx2(std::uint8_t* d, const std::uint8_t* s, std::size_t count,
                                                  int percent)
{
    const unsigned keep = percentMultiplier(100 - percent), take = percentMultiplier(percent);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i keepFactor = _mm256_set1_epi16(std::int16_t(keep));
    const __m256i takeFactor = _mm256_set1_epi16(std::int16_t(take));
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i low = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpacklo_epi8(dv, zero), keepFactor),
                                             _mm256_mulhi_epu16(_mm256_unpacklo_epi8(sv, zero), takeFactor));
        const __m256i high = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpackhi_epi8(dv, zero), keepFactor),
                                              _mm256_mulhi_epu16(_mm256_unpackhi_epi8(sv, zero), takeFactor));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_packus_epi16(low, high));
    }
    blendBytes(d, s, i, count, keep, take);
}
#endif

} // namespace vistrel
