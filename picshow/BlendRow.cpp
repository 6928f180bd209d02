#include "picshow/BlendRow.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace vistrel {

namespace {

// Bytes [from, until) one at a time.
void blendBytes(std::uint8_t* d, const std::uint8_t* a, const std::uint8_t* b, std::size_t from,
                std::size_t until, unsigned keep, unsigned take)
{
    for (std::size_t i = from; i < until; ++i)
        d[i] = std::uint8_t(percentOfByte(a[i], keep) + percentOfByte(b[i], take));
}

// The bytes before `d` + the returned count are those up to the first `alignment`
// boundary of `d`, at most `count`: the streamed stores start there.
std::size_t headBytes(const std::uint8_t* d, std::size_t count, std::size_t alignment)
{
    const std::size_t head = (alignment - reinterpret_cast<std::uintptr_t>(d) % alignment) % alignment;
    return head < count ? head : count;
}

} // namespace

void blendRowBaseline(std::uint8_t* d, const std::uint8_t* a, const std::uint8_t* b, std::size_t count,
                      int percent)
{
    const unsigned keep = percentMultiplier(100 - percent), take = percentMultiplier(percent);
    std::size_t i = 0;
#if defined(__SSE2__)
    // Aligned stores; 16-byte stores past the cache leave lines half written too often.
    i = headBytes(d, count, 16);
    blendBytes(d, a, b, 0, i, keep, take);
    // Each byte widened to 16 bits, its share the high half of one multiply.
    const __m128i zero = _mm_setzero_si128();
    const __m128i keepFactor = _mm_set1_epi16(std::int16_t(keep));
    const __m128i takeFactor = _mm_set1_epi16(std::int16_t(take));
    for (; i + 16 <= count; i += 16) {
        const __m128i av = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i bv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i low = _mm_add_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(av, zero), keepFactor),
                                          _mm_mulhi_epu16(_mm_unpacklo_epi8(bv, zero), takeFactor));
        const __m128i high = _mm_add_epi16(_mm_mulhi_epu16(_mm_unpackhi_epi8(av, zero), keepFactor),
                                           _mm_mulhi_epu16(_mm_unpackhi_epi8(bv, zero), takeFactor));
        _mm_store_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(low, high));
    }
#endif
    blendBytes(d, a, b, i, count, keep, take);
}

#if defined(__x86_64__) || defined(__i386__)
// The baseline's steps on 32 bytes: unpacking and packing both work within each 128-bit
// half, so the bytes come back in their order.
__attribute__((target("avx2"))) void blendRowAvx2(std::uint8_t* d, const std::uint8_t* a, const std::uint8_t* b,
                                                  std::size_t count, int percent)
{
    const unsigned keep = percentMultiplier(100 - percent), take = percentMultiplier(percent);
    std::size_t i = headBytes(d, count, 32);
    blendBytes(d, a, b, 0, i, keep, take);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i keepFactor = _mm256_set1_epi16(std::int16_t(keep));
    const __m256i takeFactor = _mm256_set1_epi16(std::int16_t(take));
    for (; i + 32 <= count; i += 32) {
        const __m256i av = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
        const __m256i bv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
        const __m256i low = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpacklo_epi8(av, zero), keepFactor),
                                             _mm256_mulhi_epu16(_mm256_unpacklo_epi8(bv, zero), takeFactor));
        const __m256i high = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpackhi_epi8(av, zero), keepFactor),
                                              _mm256_mulhi_epu16(_mm256_unpackhi_epi8(bv, zero), takeFactor));
        _mm256_stream_si256(reinterpret_cast<__m256i*>(d + i), _mm256_packus_epi16(low, high));
    }
    blendBytes(d, a, b, i, count, keep, take);
}
#endif

} // namespace vistrel
