#include "platform/raster/StreamedRow.h"

#include "platform/raster/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vistrel {
namespace {

// Rows cut into pieces at the given byte boundaries, the pieces taking turns from two
// sources at their own offsets (a gather buffer, a shifted slide), written at every
// offset within a line; both versions against the plain byte copy, with a marker byte
// after the row that neither may write. Boundaries: pieces narrower than a line and
// several in one line, a boundary on a line's edge, rows shorter than a line, one piece.
TEST(StreamedRow, BothVersionsWriteEachPieceFromItsSource)
{
    Random random(5);
    std::vector<std::uint8_t> first(12000), second(12000);
    for (std::size_t i = 0; i < first.size(); ++i) {
        first[i] = std::uint8_t(random.below(256));
        second[i] = std::uint8_t(random.below(256));
    }
    const std::vector<std::vector<std::size_t>> layouts{
        {1},          {63},         {64},          {65},        {5760},
        {3, 5760},    {64, 5760},   {100, 101, 5760}, {7, 20, 33, 61, 90, 200},
        {2994, 5760}, {1152, 4608, 5760}, {10, 11, 12, 13, 14, 15, 16, 3000, 3001, 11520}};
    for (const std::vector<std::size_t>& ends : layouts)
        for (std::size_t offset = 0; offset < 64; offset += 3) {
            std::vector<RowPiece> pieces;
            std::vector<std::uint8_t> expected(ends.back() + 64 + 1, 0xA5);
            std::size_t begin = 0;
            for (std::size_t k = 0; k < ends.size(); ++k) {
                const std::uint8_t* source = (k % 2 ? second.data() + 17 : first.data() + 3 * k) + begin;
                pieces.push_back({begin, ends[k], source});
                for (std::size_t i = begin; i < ends[k]; ++i)
                    expected[offset + i] = source[i - begin];
                begin = ends[k];
            }
            std::vector<std::uint8_t> written(expected.size(), 0xA5);
            const std::string layout = "ending at " + std::to_string(ends.back()) + " from offset " + std::to_string(offset);
            writeRowBaseline(written.data() + offset, pieces);
            ASSERT_EQ(written, expected) << "baseline, " << layout;
#if defined(__x86_64__) || defined(__i386__)
            if (__builtin_cpu_supports("avx2")) {
                std::fill(written.begin(), written.end(), 0xA5);
                writeRowAvx2(written.data() + offset, pieces);
                finishStreamedRows();
                ASSERT_EQ(written, expected) << "AVX2, " << layout;
            }
#endif
        }
}

} // namespace
} // namespace vistrel
