#include "platform/raster/RowGather.h"

#include "platform/raster/Bitmap.h"
#include "platform/raster/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vistrel {
namespace {

// A source row with Bitmap24's read slack after it, of varied bytes.
std::vector<std::uint8_t> sourceRow(int pixels, Random& random)
{
    std::vector<std::uint8_t> row(3 * std::size_t(pixels) + Bitmap24::kReadSlack);
    for (std::size_t i = 0; i < 3 * std::size_t(pixels); ++i)
        row[i] = std::uint8_t(random.below(256));
    return row;
}

// The offsets of `columns` target columns shrinking `sourcePixels` by the given factor,
// or, with factor 0, each column's source anywhere in the row.
std::vector<std::uint32_t> columnOffsets(int columns, int sourcePixels, int factor, Random& random)
{
    std::vector<std::uint32_t> offsets;
    for (int i = 0; i < columns; ++i)
        offsets.push_back(3 * std::uint32_t(factor ? i * factor % sourcePixels : random.below(sourcePixels)));
    return offsets;
}

// Both ways of a gather on the same rows, every byte compared, with a byte that marks
// what neither may write: shrinking by 2 to 9 and scattered columns, every short range
// and ranges over a 4K row, 24-bit and XRGB targets.
template <int kOutBytes>
void expectAvx2GatherMatchesTheBaseline()
{
    if (!__builtin_cpu_supports("avx2"))
        GTEST_SKIP() << "this processor has no AVX2";
    Random random(11);
    constexpr int kSourcePixels = 3840;
    const std::vector<std::uint8_t> source = sourceRow(kSourcePixels, random);
    for (int factor : {0, 2, 3, 4, 7, 9}) {
        const int columns = factor ? kSourcePixels / factor : 1000;
        const std::vector<std::uint32_t> offsets = columnOffsets(columns, kSourcePixels, factor, random);
        const RowGather<kOutBytes> baseline(offsets, 3 * std::size_t(kSourcePixels), false);
        const RowGather<kOutBytes> avx2(offsets, 3 * std::size_t(kSourcePixels), true);
        for (int from = 0; from < 24; ++from)
            for (int to : {from, from + 1, from + 8, from + 10, from + 11, from + 12, from + 19, columns}) {
                std::vector<std::uint8_t> expected(static_cast<std::size_t>(kOutBytes * columns + 32), 0xA5);
                std::vector<std::uint8_t> actual = expected;
                baseline.copy(expected.data(), source.data(), source.data(), from, to);
                avx2.copy(actual.data(), source.data(), source.data(), from, to);
                ASSERT_EQ(expected, actual) << "factor " << factor << ", columns " << from << " to " << to;
            }
    }
}

TEST(RowGatherTest, Avx2GatherMatchesTheBaselineInto24Bit) { expectAvx2GatherMatchesTheBaseline<3>(); }
TEST(RowGatherTest, Avx2GatherMatchesTheBaselineIntoXrgb) { expectAvx2GatherMatchesTheBaseline<4>(); }

} // namespace
} // namespace vistrel
