#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vistrel {

// A stretch of a target row and where its bytes come from: target bytes [begin, end)
// take source bytes [source, source + end - begin).
struct RowPiece {
    std::size_t begin, end;
    const std::uint8_t* source;
};

// Writes one target row from its pieces, in order, in one pass. `pieces` are
// contiguous from 0 to the row's end and none is empty. Where the processor has AVX2,
// the row's whole lines are stored past the cache: a frame composed this way is not
// read again before the next one, and a store that bypasses the cache does not first
// read the line it overwrites. A line a piece boundary cuts is put together first, so
// every line is written whole. The caller ends a frame of such rows with
// finishStreamedRows(). The baseline copies piece by piece.
void writeRowStreamed(std::uint8_t* target, const std::vector<RowPiece>& pieces);
void writeRowBaseline(std::uint8_t* target, const std::vector<RowPiece>& pieces);
#if defined(__x86_64__) || defined(__i386__)
void writeRowAvx2(std::uint8_t* target, const std::vector<RowPiece>& pieces);
#endif

// Asks the cache for the source bytes of `piece`, `ahead` bytes further on: the same
// piece of a later row.
void prefetchPiece(const RowPiece& piece, std::ptrdiff_t ahead);

// Orders the streamed stores before whatever reads the frame next.
void finishStreamedRows();

} // namespace vistrel
