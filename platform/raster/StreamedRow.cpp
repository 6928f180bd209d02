/*
 * Assembles one target row from pieces that lie in different sources. writeRowStreamed settles on
 * a writer at its first call and passes every row to it. Both writers rest on copyFromPieces: the
 * baseline uses it for the whole row, the AVX2 one for the unaligned head, the lines that a piece
 * boundary cuts and the tail. Streamed stores are weakly ordered, so finishStreamedRows has to
 * follow the last row of a frame.
 */
#include "platform/raster/StreamedRow.h"

#include "platform/raster/CpuFeatures.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace vistrel {

namespace {

// Row bytes [from, to) from the pieces to `out` (byte `from` first), starting the
// search at `piece`; returns the piece it stopped in.
std::size_t copyFromPieces(std::uint8_t* out, const std::vector<RowPiece>& pieces, std::size_t piece,
                           std::size_t from, std::size_t to)
{
    // The search has no bound of its own: `to` must not pass the end of the last piece. With
    // `from` equal to `to` no piece is looked at.
    for (std::size_t at = from; at < to;) {
        while (pieces[piece].end <= at)
            ++piece;
        const RowPiece& p = pieces[piece];
        const std::size_t until = p.end < to ? p.end : to;
        std::memcpy(out + (at - from), p.source + (at - p.begin), until - at);
        at = until;
    }
    return piece;
}

} // namespace

void writeRowBaseline(std::uint8_t* target, const std::vector<RowPiece>& pieces)
{
    copyFromPieces(target, pieces, 0, 0, pieces.back().end);
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"), always_inline)) inline void streamLine(std::uint8_t* to, const std::uint8_t* from)
{
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 32));
    // This store faults unless `to` is 32-byte aligned; the source may lie at any address, hence
    // the unaligned loads.
    _mm256_stream_si256(reinterpret_cast<__m256i*>(to), low);
    _mm256_stream_si256(reinterpret_cast<__m256i*>(to + 32), high);
}

// Two lines' loads before their stores.
__attribute__((target("avx2"), always_inline)) inline void streamTwoLines(std::uint8_t* to, const std::uint8_t* from)
{
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 32));
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 64));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 96));
    _mm256_stream_si256(reinterpret_cast<__m256i*>(to), a);
    _mm256_stream_si256(reinterpret_cast<__m256i*>(to + 32), b);
    _mm256_stream_si256(reinterpret_cast<__m256i*>(to + 64), c);
    _mm256_stream_si256(reinterpret_cast<__m256i*>(to + 96), d);
}

// A line of the target at a time, as two 32-byte stores past the cache. Stores of 16
// bytes leave lines half written too often on some processors, which then read them.
__attribute__((target("avx2"))) void writeRowAvx2(std::uint8_t* const target, const std::vector<RowPiece>& pieces)
{
    constexpr std::size_t kLine = 64;
    const std::size_t bytes = pieces.back().end;
    // Bytes before the first 64-byte boundary of the target. An address with remainder 6 gives 58;
    // an aligned one gives 64, which the outer remainder turns into 0.
    std::size_t i = (kLine - reinterpret_cast<std::uintptr_t>(target) % kLine) % kLine;
    // A row that ends before the boundary is all head; the loop and the tail copy then do nothing.
    if (i > bytes)
        i = bytes;
    std::size_t piece = copyFromPieces(target, pieces, 0, 0, i);
    alignas(kLine) std::uint8_t joined[kLine];
    while (i + kLine <= bytes) {
        // The last round may have stopped exactly at a piece's end. A whole line is still left
        // here, so a later piece exists.
        while (pieces[piece].end <= i)
            ++piece;
        const std::size_t end = pieces[piece].end;
        if (i + kLine <= end) {
            // The lines within this piece, in a row.
            const std::uint8_t* from = pieces[piece].source + (i - pieces[piece].begin);
            for (; i + 2 * kLine <= end; i += 2 * kLine, from += 2 * kLine)
                streamTwoLines(target + i, from);
            for (; i + kLine <= end; i += kLine, from += kLine)
                streamLine(target + i, from);
            continue;
        }
        // For an aligned target and pieces ending at 100 and 300, bytes 0 to 64 stream directly,
        // 64 to 128 are joined from 36 and 28 bytes, 128 to 256 stream as two lines, and the last
        // 44 are copied as the tail.
        piece = copyFromPieces(joined, pieces, piece, i, i + kLine);
        streamLine(target + i, joined);
        i += kLine;
    }
    copyFromPieces(target + i, pieces, piece, i, bytes);
}
#endif

void writeRowStreamed(std::uint8_t* target, const std::vector<RowPiece>& pieces)
{
#if defined(__x86_64__) || defined(__i386__)
    // A static local, so the processor is asked once and later rows go straight to the chosen
    // writer.
    static const auto write = UseAvx2() ? writeRowAvx2 : writeRowBaseline;
#else
    constexpr auto write = writeRowBaseline;
#endif
    write(target, pieces);
}

void prefetchPiece(const RowPiece& piece, std::ptrdiff_t ahead)
{
    const std::uint8_t* from = piece.source + ahead;
    const std::size_t bytes = piece.end - piece.begin;
    for (std::size_t i = 0; i < bytes; i += 64)
        __builtin_prefetch(from + i);
    // The steps of 64 can miss the last line when the source is not aligned: 10 bytes starting 60
    // into a line reach the next one, which only this request touches.
    __builtin_prefetch(from + bytes - 1);
}

void finishStreamedRows()
{
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

} // namespace vistrel
