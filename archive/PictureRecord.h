#pragma once

#include "archive/PictureArchive.h"

#include <array>
#include <cstdint>
#include <string>

namespace vistrel {

// The 124 bytes of one PictureRecord of the archive's directory.
class PictureRecord {
public:
    using Bytes = std::array<std::uint8_t, PictureArchive::RecordSize>;

    static constexpr std::size_t NoteOffset = 0, NoteCapacity = 99;
    static constexpr std::size_t DataOffsetOffset = 104;
    static constexpr std::size_t DataSizeOffset = 108;

    PictureRecord() { bytes_.fill(0); }
    explicit PictureRecord(const Bytes& bytes) : bytes_(bytes) {}

    // A record with the sample values in its reserved fields.
    static PictureRecord Make(const std::string& note, std::int32_t dataOffset, std::int32_t dataSize);

    const Bytes& bytes() const { return bytes_; }

    // Offset of the picture data from ArchiveStart.
    std::int32_t dataOffset() const { return PictureArchive::ReadInt32(bytes_, DataOffsetOffset); }
    std::int32_t dataSize() const { return PictureArchive::ReadInt32(bytes_, DataSizeOffset); }

private:
    Bytes bytes_;
};

} // namespace vistrel
