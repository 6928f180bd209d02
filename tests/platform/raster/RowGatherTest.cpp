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

// The offsets of `columns` target columns each taking the source pixel nearest its
// centre (the source shrunk to `columns`), or, with `scattered`, anywhere in the row.
std::vector<std::uint32_t> columnOffsets(int columns, int sourcePixels, bool scattered, Random& random)
{
    std::vector<std::uint32_t> offsets;
    for (int i = 0; i < columns; ++i)
        offsets.push_back(3 * std::uint32_t(scattered ? random.below(sourcePixels)
                                                      : (2 * std::int64_t(i) + 1) * sourcePixels / (2 * columns)));
    return offsets;
}

bool supports(GatherVectors vectors)
{
    switch (vectors) {
    case GatherVectors::Baseline:
        return true;
    case GatherVectors::Avx2:
        return __builtin_cpu_supports("avx2");
    case GatherVectors::Avx512Vbmi:
        return __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw");
    case GatherVectors::Avx512Vbmi2:
        return supports(GatherVectors::Avx512Vbmi) && __builtin_cpu_supports("avx512vbmi2")
            && __builtin_cpu_supports("bmi2");
    }
    return false;
}

// A vector way and the baseline of a gather on the same rows, every byte compared, with a
// byte that marks what neither may write: a 4K row at its own size (the XRGB paint),
// shrunk a little (the wide groups), by about half (the shuffles' edge) and by up to 9
// (the vector gather, the compress), scattered columns, every short range and ranges
// over the row, 24-bit and XRGB targets.
template <int kOutBytes>
void expectGatherMatchesTheBaseline(GatherVectors vectors)
{
    if (!supports(vectors))
        GTEST_SKIP() << "this processor lacks the vector instructions";
    Random random(11);
    constexpr int kSourcePixels = 3840;
    const std::vector<std::uint8_t> source = sourceRow(kSourcePixels, random);
    for (int columns : {0, 3840, 3839, 3700, 2900, 2000, 1920, 1900, 1280, 960, 548, 426}) {
        const bool scattered = columns == 0;
        if (scattered)
            columns = 1000;
        const std::vector<std::uint32_t> offsets = columnOffsets(columns, kSourcePixels, scattered, random);
        const RowGather<kOutBytes> baseline(offsets, 3 * std::size_t(kSourcePixels), GatherVectors::Baseline);
        const RowGather<kOutBytes> vector(offsets, 3 * std::size_t(kSourcePixels), vectors);
        for (int from = 0; from < 24; ++from)
            for (int to : {from, from + 1, from + 8, from + 10, from + 11, from + 12, from + 19, from + 21, from + 22,
                           from + 43, columns - 1, columns}) {
                std::vector<std::uint8_t> expected(static_cast<std::size_t>(kOutBytes * columns + 32), 0xA5);
                std::vector<std::uint8_t> actual = expected;
                baseline.copy(expected.data(), source.data(), source.data(), from, to);
                vector.copy(actual.data(), source.data(), source.data(), from, to);
                ASSERT_EQ(expected, actual) << columns << " columns, " << from << " to " << to;
            }
    }
}

TEST(RowGatherTest, Avx2GatherMatchesTheBaselineInto24Bit) { expectGatherMatchesTheBaseline<3>(GatherVectors::Avx2); }
TEST(RowGatherTest, Avx2GatherMatchesTheBaselineIntoXrgb) { expectGatherMatchesTheBaseline<4>(GatherVectors::Avx2); }
TEST(RowGatherTest, Avx512PermuteMatchesTheBaselineInto24Bit)
{
    expectGatherMatchesTheBaseline<3>(GatherVectors::Avx512Vbmi);
}
TEST(RowGatherTest, Avx512CompressMatchesTheBaselineInto24Bit)
{
    expectGatherMatchesTheBaseline<3>(GatherVectors::Avx512Vbmi2);
}

} // namespace
} // namespace vistrel
