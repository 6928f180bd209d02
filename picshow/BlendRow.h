#pragma once

#include <cstddef>
#include <cstdint>

namespace vistrel {

// (b * percent) div 100 for a byte b and 1 <= percent <= 99, as one 16-bit high
// multiply: (b * percentMultiplier(percent)) >> 16. The multiplier exceeds
// percent * 65536 / 100 by less than 1, so the product exceeds b * percent / 100 by
// less than 255 / 65536, too little to reach the next integer (the fraction of
// b * percent / 100 is at most 0.99); a test proves it over the whole range.
constexpr unsigned percentMultiplier(int percent) { return (unsigned(percent) * 65536 + 99) / 100; }
constexpr unsigned percentOfByte(unsigned byte, unsigned multiplier) { return (byte * multiplier) >> 16; }

// One row of the cross-fade, every byte separately, for 1 <= percent <= 99:
// d := (a * (100 - percent)) div 100 + (b * percent) div 100 over `count` bytes.
// `a` may be `d` itself (a blend in place); otherwise the rows must not overlap.
// The AVX2 version stores past the cache (the frame is not read again before the next
// one is blended), so the caller ends a frame of rows with finishStreamedRows()
// (platform/raster/StreamedRow.h).
// The baseline runs on any processor, the AVX2 version only where UseAvx2() holds;
// CrossFade chooses between them.
void blendRowBaseline(std::uint8_t* d, const std::uint8_t* a, const std::uint8_t* b, std::size_t count,
                      int percent);
#if defined(__x86_64__) || defined(__i386__)
void blendRowAvx2(std::uint8_t* d, const std::uint8_t* a, const std::uint8_t* b, std::size_t count,
                  int percent);
#endif

} // namespace vistrel
