#pragma once

#include "platform/raster/CpuFeatures.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vistrel {

// The row copy of a scaled stretching copy: every target column takes the source pixel
// at its own byte offset in the source row. kOutBytes is the target's pixel size: 3
// (24-bit) or 4 (XRGB, its fourth byte zero).
//
// Where the processor has SSSE3, the columns are cut into groups that fill one 16-byte
// vector (five 24-bit pixels or four XRGB ones). A group whose sources lie within 32
// bytes of the row is two loads, two byte shuffles and one store, instead of a load and
// a few shifts per pixel; the others, and every column on other processors, are copied
// pixel by pixel. Where most groups spread wider (a picture shrunk to less than about
// half its width) and the processor has AVX2, eight columns at a time are gathered with
// one vector gather instead. Where a 24-bit target's groups of 21 columns mostly take
// their sources from within 128 bytes (a picture shrunk to no less than about half its
// width) and the processor has AVX-512 VBMI, each such group is two loads and one byte
// permute across both. Where a 24-bit target's columns spread wider than that but take
// distinct source pixels in row order, at most about 10 pixels apart (a picture shrunk
// to between a tenth and a half of its width), and the processor has AVX-512 VBMI2, the
// row is read 64 bytes at a time and the bytes the columns take are packed together
// with one byte compress. An XRGB row at the picture's own size (the paint) takes
// sixteen pixels a step with AVX2.
// Each version includes the ones before it, for the columns it does not take.
enum class GatherVectors { Baseline, Avx2, Avx512Vbmi, Avx512Vbmi2 };

template <int kOutBytes>
class RowGather {
public:
    // `offsets`: the byte offset in the source row of each column's pixel, in column
    // order; `sourceRowBytes`: 3 x the source width. No load reaches past a row's pixels
    // (a per-pixel load may take one byte more, which Bitmap24::kReadSlack allows).
    // `vectors`: the widest vector versions allowed (a test sets it to compare them).
    RowGather(std::vector<std::uint32_t> offsets, std::size_t sourceRowBytes, GatherVectors vectors = widest());

    static GatherVectors widest()
    {
        return UseAvx512Vbmi2() ? GatherVectors::Avx512Vbmi2
             : UseAvx512Vbmi()  ? GatherVectors::Avx512Vbmi
             : UseAvx2()        ? GatherVectors::Avx2
                                : GatherVectors::Baseline;
    }

    // Copies columns [from, to) (indices into the offsets) of `srcRow` to `dst`, asking
    // the cache for the same bytes of `aheadRow`, a row a later call will read.
    void copy(std::uint8_t* dst, const std::uint8_t* srcRow, const std::uint8_t* aheadRow,
              int from, int to) const;

private:
    static constexpr int kGroup = kOutBytes == 3 ? 5 : 4;
    // A group copied pixel by pixel.
    static constexpr std::uint32_t kPerPixel = UINT32_MAX;

    // A wide group: 21 columns, 63 bytes of a 24-bit target.
    static constexpr int kWideGroup = 21;
    struct alignas(64) Permute {
        std::array<std::uint8_t, 64> index; // output byte i takes byte index[i] of 128
    };

    struct alignas(16) Shuffle {
        std::array<std::uint8_t, 16> low;  // output byte i takes byte low[i] of the first 16
        std::array<std::uint8_t, 16> high; // ... or byte high[i] of the next 16
    };

    void planGroup(std::size_t group, std::size_t sourceRowBytes);
    std::uint8_t* copyPixels(std::uint8_t* dst, const std::uint8_t* srcRow,
                             const std::uint8_t* aheadRow, int from, int to) const;
    // Copies whole groups from `from` (the start of one) on; returns where it stopped.
    int copyGroups(std::uint8_t* dst, const std::uint8_t* srcRow, const std::uint8_t* aheadRow,
                   int from, int to) const;
    std::uint8_t* gatherAvx2(std::uint8_t* dst, const std::uint8_t* srcRow, const std::uint8_t* aheadRow,
                             int from, int to) const;
    void planWideGroup(std::size_t group, std::size_t sourceRowBytes);
    int permuteWideGroups(std::uint8_t* dst, const std::uint8_t* srcRow, const std::uint8_t* aheadRow, int from,
                          int to) const;
    void planCompress(std::size_t sourceRowBytes);
    void compressChunks(std::uint8_t* dst, const std::uint8_t* srcRow, const std::uint8_t* aheadRow, int from,
                        int to) const;
    int copyConsecutiveAvx2(std::uint8_t* dst, const std::uint8_t* srcRow, int from, int to) const;
    int copyConsecutiveGroups(std::uint8_t* dst, const std::uint8_t* srcRow, const std::uint8_t* aheadRow,
                              int from, int to) const;

    std::vector<std::uint32_t> offsets_;
    // XRGB from consecutive source pixels (a copy at natural size): every group shuffles
    // alike, from one load.
    bool consecutive_ = false;
    bool consecutiveAvx2_ = false; // ... copied 16 at a time with AVX2
    bool gatherAvx2_ = false; // most groups spread too wide for the shuffles
    std::vector<std::uint32_t> groupBase_; // first source byte a group loads, or kPerPixel
    std::vector<Shuffle> shuffles_;
    bool permuteVbmi_ = false; // most wide groups lie within 128 bytes
    std::vector<std::uint32_t> wideBase_; // first source byte a wide group loads, or kPerPixel
    std::vector<Permute> permutes_;
    // The bytes of each 64-byte chunk of the source row that some column takes, where
    // the columns take distinct pixels in row order; empty otherwise.
    std::vector<std::uint64_t> compressMasks_;
};

} // namespace vistrel
