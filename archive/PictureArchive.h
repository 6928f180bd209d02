#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

namespace vistrel::PictureArchive {

// The picture archive appended to the program:
//
//   ArchiveStart                  ArchiveHeader (1200 bytes)
//   ArchiveStart + 1200           RecordCount PictureRecords (124 bytes each), record 0 first
//   ArchiveStart + DataOffset     the JPEG data of each record, DataSize bytes
//   file length - 1200            a copy of the ArchiveHeader, byte for byte
//
// All integers are 32-bit signed little-endian. Record 0 is the background picture,
// records 1 and up are the slideshow pictures.
inline constexpr std::size_t HeaderSize = 1200;
inline constexpr std::size_t RecordSize = 124;
// Offsets are 32-bit signed: an archive ends within the file's first 2 GB.
inline constexpr std::int64_t MaxOffset = std::numeric_limits<std::int32_t>::max();

inline std::int32_t ReadInt32(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    const auto* p = bytes.data() + offset;
    return static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                     std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
}

inline void WriteInt32(std::span<std::uint8_t> bytes, std::size_t offset, std::int32_t value)
{
    auto v = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace vistrel::PictureArchive
