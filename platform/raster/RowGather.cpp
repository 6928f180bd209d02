#include "platform/raster/RowGather.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VISTREL_SHUFFLES 1
#endif

namespace vistrel {

namespace {

#if VISTREL_SHUFFLES
const bool hasSsse3 = __builtin_cpu_supports("ssse3");
#endif

constexpr std::uint8_t kZero = 0x80; // a shuffle index that yields a zero byte

} // namespace

template <int kOutBytes>
RowGather<kOutBytes>::RowGather(std::vector<std::uint32_t> offsets,
                                [[maybe_unused]] std::size_t sourceRowBytes, [[maybe_unused]] GatherVectors vectors)
    : offsets_(std::move(offsets))
{
    const bool avx2 = vectors != GatherVectors::Baseline;
#if VISTREL_SHUFFLES
    if (!hasSsse3)
        return;
    const std::size_t groups = offsets_.size() / kGroup;
    groupBase_.resize(groups);
    shuffles_.resize(groups);
    for (std::size_t g = 0; g < groups; ++g)
        planGroup(g, sourceRowBytes);
    std::uint32_t next = offsets_.empty() ? 0 : offsets_.front();
    consecutive_ = kOutBytes == 4 && std::all_of(offsets_.begin(), offsets_.end(), [&](std::uint32_t offset) {
                       return std::exchange(next, next + 3) == offset;
                   });
    consecutiveAvx2_ = consecutive_ && avx2;
    gatherAvx2_ = avx2 && 2 * std::size_t(std::count(groupBase_.begin(), groupBase_.end(), kPerPixel)) > groups;
    if (kOutBytes != 3 || vectors < GatherVectors::Avx512Vbmi || consecutive_)
        return;
    const std::size_t wideGroups = offsets_.size() / kWideGroup;
    wideBase_.resize(wideGroups);
    permutes_.resize(wideGroups);
    for (std::size_t g = 0; g < wideGroups; ++g)
        planWideGroup(g, sourceRowBytes);
    permuteVbmi_ = 2 * std::size_t(std::count(wideBase_.begin(), wideBase_.end(), kPerPixel)) < wideGroups;
    if (!permuteVbmi_ && vectors >= GatherVectors::Avx512Vbmi2)
        planCompress(sourceRowBytes);
#endif
}

template <int kOutBytes>
void RowGather<kOutBytes>::planCompress(std::size_t sourceRowBytes)
{
    const bool inRowOrder = std::adjacent_find(offsets_.begin(), offsets_.end(), [](std::uint32_t a, std::uint32_t b) {
                                return b < a + 3;
                            }) == offsets_.end();
    // Past about 10 source pixels a column, most of the chunks' bytes go unused and the
    // vector gather, which reads only the columns' own, is faster.
    constexpr std::size_t kMostBytesPerColumn = 32;
    if (offsets_.empty() || !inRowOrder || offsets_.back() + 3 > sourceRowBytes
        || offsets_.back() - offsets_.front() > kMostBytesPerColumn * offsets_.size())
        return;
    compressMasks_.assign((sourceRowBytes + 63) / 64, 0);
    for (std::uint32_t offset : offsets_)
        for (std::uint32_t byte = offset; byte < offset + 3; ++byte)
            compressMasks_[byte / 64] |= std::uint64_t(1) << (byte % 64);
}

template <int kOutBytes>
void RowGather<kOutBytes>::planWideGroup(std::size_t group, std::size_t sourceRowBytes)
{
    const auto first = offsets_.begin() + std::ptrdiff_t(group * kWideGroup);
    const auto [lowest, highest] = std::minmax_element(first, first + kWideGroup);
    const std::uint32_t base = *lowest;
    if (*highest + 3 - base > 128 || base + 128 > sourceRowBytes) {
        wideBase_[group] = kPerPixel;
        return;
    }
    wideBase_[group] = base;
    // The 64th byte is the next column's first, written again by what follows.
    for (int i = 0; i < 64; ++i) {
        const int pixel = std::min(i / 3, kWideGroup - 1), byte = i / 3 < kWideGroup ? i % 3 : 0;
        permutes_[group].index[std::size_t(i)] = std::uint8_t(first[pixel] - base + std::uint32_t(byte));
    }
}

template <int kOutBytes>
void RowGather<kOutBytes>::planGroup(std::size_t group, std::size_t sourceRowBytes)
{
    const auto first = offsets_.begin() + std::ptrdiff_t(group * kGroup);
    const auto [lowest, highest] = std::minmax_element(first, first + kGroup);
    const std::uint32_t base = *lowest;
    if (*highest + 3 - base > 32 || base + 32 > sourceRowBytes) {
        groupBase_[group] = kPerPixel;
        return;
    }
    groupBase_[group] = base;
    Shuffle& s = shuffles_[group];
    for (int i = 0; i < 16; ++i) {
        const int pixel = i / kOutBytes, byte = i % kOutBytes;
        // The fourth byte of an XRGB pixel is zero; the sixteenth byte of five 24-bit
        // pixels is the next pixel's first, written again by what follows.
        if (byte == 3 || pixel == kGroup) {
            s.low[std::size_t(i)] = s.high[std::size_t(i)] = kZero;
            continue;
        }
        const std::uint32_t at = first[pixel] - base + std::uint32_t(byte);
        s.low[std::size_t(i)] = at < 16 ? std::uint8_t(at) : kZero;
        s.high[std::size_t(i)] = at < 16 ? kZero : std::uint8_t(at - 16);
    }
}

template <int kOutBytes>
std::uint8_t* RowGather<kOutBytes>::copyPixels(std::uint8_t* dst, const std::uint8_t* srcRow,
                                               const std::uint8_t* aheadRow, int from,
                                               int to) const
{
    for (int i = from; i < to; ++i, dst += kOutBytes) {
        const std::uint32_t offset = offsets_[std::size_t(i)];
        if (i % 4 == 0)
            __builtin_prefetch(aheadRow + offset);
        std::uint32_t pixel;
        std::memcpy(&pixel, srcRow + offset, 4);
        if constexpr (kOutBytes == 4)
            pixel &= 0xFFFFFF;
        std::memcpy(dst, &pixel, kOutBytes);
    }
    return dst;
}

#if VISTREL_SHUFFLES
template <int kOutBytes>
__attribute__((target("ssse3"))) int
RowGather<kOutBytes>::copyGroups(std::uint8_t* dst, const std::uint8_t* srcRow,
                                 const std::uint8_t* aheadRow, int from, int to) const
{
    if (consecutiveAvx2_)
        return copyConsecutiveAvx2(dst, srcRow, from, to);
    if (consecutive_)
        return copyConsecutiveGroups(dst, srcRow, aheadRow, from, to);
    // A 24-bit group's store spills one byte onto the next pixel, which must be there.
    constexpr int kSpill = kOutBytes == 3 ? 1 : 0;
    // Local pointers: the stores could alias the vectors' own, which would be read again
    // every group.
    const std::uint32_t* const groupBase = groupBase_.data();
    const Shuffle* const shuffles = shuffles_.data();
    int i = from;
    for (std::size_t g = std::size_t(from / kGroup); i + kGroup + kSpill <= to; i += kGroup, ++g) {
        const std::uint32_t base = groupBase[g];
        if (base == kPerPixel) {
            dst = copyPixels(dst, srcRow, aheadRow, i, i + kGroup);
            continue;
        }
        __builtin_prefetch(aheadRow + base);
        const auto* masks = reinterpret_cast<const __m128i*>(shuffles + g);
        const auto* source = reinterpret_cast<const __m128i*>(srcRow + base);
        const __m128i low = _mm_shuffle_epi8(_mm_loadu_si128(source), _mm_load_si128(masks));
        const __m128i high =
            _mm_shuffle_epi8(_mm_loadu_si128(source + 1), _mm_load_si128(masks + 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_or_si128(low, high));
        dst += kGroup * kOutBytes;
    }
    return i;
}

// Eight columns a step, each pixel's four bytes from its own offset. A 24-bit step
// packs the eight pixels into the first 24 bytes of its store; the other eight land on
// the next three pixels, written in the step after.
template <int kOutBytes>
__attribute__((target("avx2"))) std::uint8_t*
RowGather<kOutBytes>::gatherAvx2(std::uint8_t* dst, const std::uint8_t* srcRow, const std::uint8_t* aheadRow,
                                 int from, int to) const
{
    constexpr int kSpill = kOutBytes == 3 ? 3 : 0;
    const __m256i dropFourth =
        _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13,
                         14, -1, -1, -1, -1);
    const __m256i closeGap = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);
    const __m256i rgbOnly = _mm256_set1_epi32(0xFFFFFF);
    const std::uint32_t* const offsets = offsets_.data();
    int i = from;
    for (; i + 8 + kSpill <= to; i += 8, dst += 8 * kOutBytes) {
        __builtin_prefetch(aheadRow + offsets[i]);
        __builtin_prefetch(aheadRow + offsets[i + 7]);
        const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(offsets + i));
        __m256i pixels = _mm256_i32gather_epi32(reinterpret_cast<const int*>(srcRow), at, 1);
        if constexpr (kOutBytes == 3)
            pixels = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(pixels, dropFourth), closeGap);
        else
            pixels = _mm256_and_si256(pixels, rgbOnly);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), pixels);
    }
    return copyPixels(dst, srcRow, aheadRow, i, to);
}

// 21 columns a step from two 64-byte loads, one permute across both. The store's 64th
// byte lands on the next column, written in the step after.
template <int kOutBytes>
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) int
RowGather<kOutBytes>::permuteWideGroups(std::uint8_t* dst, const std::uint8_t* srcRow, const std::uint8_t* aheadRow,
                                        int from, int to) const
{
    constexpr int kSpill = 1;
    const std::uint32_t* const wideBase = wideBase_.data();
    const Permute* const permutes = permutes_.data();
    int i = from;
    for (std::size_t g = std::size_t(from / kWideGroup); i + kWideGroup + kSpill <= to; i += kWideGroup, ++g) {
        const std::uint32_t base = wideBase[g];
        if (base == kPerPixel) {
            dst = copyPixels(dst, srcRow, aheadRow, i, i + kWideGroup);
            continue;
        }
        __builtin_prefetch(aheadRow + base);
        __builtin_prefetch(aheadRow + base + 64);
        const __m512i low = _mm512_loadu_si512(srcRow + base);
        const __m512i high = _mm512_loadu_si512(srcRow + base + 64);
        const __m512i index = _mm512_load_si512(permutes + g);
        _mm512_storeu_si512(dst, _mm512_permutex2var_epi8(low, index, high));
        dst += kWideGroup * kOutBytes;
    }
    return i;
}

// The source bytes of columns [from, to) lie in [low, high) and are all the chunks' mask
// bits there, as the columns take distinct pixels in row order. Each chunk is one masked
// load (no byte outside the columns' is read) and one compress; a store writes 64 bytes
// while the range's end is that far ahead, its unused tail rewritten by the next chunk's.
template <int kOutBytes>
__attribute__((target("avx512f,avx512bw,avx512vbmi2,bmi2,popcnt"))) void
RowGather<kOutBytes>::compressChunks(std::uint8_t* dst, const std::uint8_t* srcRow, const std::uint8_t* aheadRow,
                                     int from, int to) const
{
    if (from >= to)
        return;
    const std::size_t low = offsets_[std::size_t(from)], high = offsets_[std::size_t(to) - 1] + 3;
    std::uint8_t* const end = dst + 3 * std::size_t(to - from);
    const std::uint64_t* const masks = compressMasks_.data();
    for (std::size_t start = low / 64 * 64; start < high; start += 64) {
        std::uint64_t mask = masks[start / 64];
        if (start < low)
            mask &= ~std::uint64_t(0) << (low - start);
        if (high - start < 64)
            mask = _bzhi_u64(mask, unsigned(high - start));
        __builtin_prefetch(aheadRow + start);
        const __m512i packed = _mm512_maskz_compress_epi8(mask, _mm512_maskz_loadu_epi8(mask, srcRow + start));
        const auto taken = unsigned(_mm_popcnt_u64(mask));
        if (end - dst >= 64)
            _mm512_storeu_si512(dst, packed);
        else
            _mm512_mask_storeu_epi8(dst, _bzhi_u64(~std::uint64_t(0), taken), packed);
        dst += taken;
    }
}

// Sixteen consecutive 24-bit pixels a step, 48 bytes read as two loads of 32 whose
// first 24 hold eight pixels each, spread to one 64-byte line of XRGB. The second load
// reads 8 bytes past the 16th pixel: the step stops three pixels before the range's end.
template <int kOutBytes>
__attribute__((target("avx2"))) int RowGather<kOutBytes>::copyConsecutiveAvx2(std::uint8_t* dst,
                                                                                const std::uint8_t* srcRow, int from,
                                                                                int to) const
{
    const __m256i spread = _mm256_setr_epi32(0, 1, 2, 0, 3, 4, 5, 0);
    const __m256i toXrgb = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1, 2, -1, 3, 4,
                                            5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const std::uint8_t* source = srcRow + offsets_[std::size_t(from)];
    int i = from;
    for (; i + 16 + 3 <= to; i += 16, source += 48, dst += 64) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + 24));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst),
                            _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(low, spread), toXrgb));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 32),
                            _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(high, spread), toXrgb));
    }
    return i;
}

// Four consecutive 24-bit pixels lie in the first 12 bytes of one load.
template <int kOutBytes>
__attribute__((target("ssse3"))) int
RowGather<kOutBytes>::copyConsecutiveGroups(std::uint8_t* dst, const std::uint8_t* srcRow,
                                            const std::uint8_t* aheadRow, int from, int to) const
{
    const std::uint32_t* const groupBase = groupBase_.data();
    const __m128i mask = _mm_load_si128(reinterpret_cast<const __m128i*>(shuffles_.front().low.data()));
    int i = from;
    for (std::size_t g = std::size_t(from / kGroup); i + kGroup <= to; i += kGroup, ++g) {
        const std::uint32_t base = groupBase[g];
        if (base == kPerPixel) {
            dst = copyPixels(dst, srcRow, aheadRow, i, i + kGroup);
            continue;
        }
        __builtin_prefetch(aheadRow + base);
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(srcRow + base));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_shuffle_epi8(pixels, mask));
        dst += kGroup * kOutBytes;
    }
    return i;
}
#endif

template <int kOutBytes>
void RowGather<kOutBytes>::copy(std::uint8_t* dst, const std::uint8_t* srcRow,
                                const std::uint8_t* aheadRow, int from, int to) const
{
#if VISTREL_SHUFFLES
    if (!compressMasks_.empty()) {
        compressChunks(dst, srcRow, aheadRow, from, to);
        return;
    }
    if (permuteVbmi_) {
        // Pixel by pixel up to the first wide group, then the groups; the rest below.
        const int groupStart = std::min(to, (from + kWideGroup - 1) / kWideGroup * kWideGroup);
        dst = copyPixels(dst, srcRow, aheadRow, from, groupStart);
        from = permuteWideGroups(dst, srcRow, aheadRow, groupStart, to);
        dst += std::size_t(from - groupStart) * kOutBytes;
        copyPixels(dst, srcRow, aheadRow, from, to);
        return;
    }
    if (gatherAvx2_) {
        gatherAvx2(dst, srcRow, aheadRow, from, to);
        return;
    }
    if (!groupBase_.empty()) {
        // Pixel by pixel up to the first group, then the groups; the rest below.
        const int groupStart = std::min(to, (from + kGroup - 1) / kGroup * kGroup);
        dst = copyPixels(dst, srcRow, aheadRow, from, groupStart);
        from = copyGroups(dst, srcRow, aheadRow, groupStart, to);
        dst += std::size_t(from - groupStart) * kOutBytes;
    }
#endif
    copyPixels(dst, srcRow, aheadRow, from, to);
}

template class RowGather<3>;
template class RowGather<4>;

} // namespace vistrel
