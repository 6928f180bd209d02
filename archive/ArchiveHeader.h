#pragma once

#include "archive/PictureArchive.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace vistrel {

// The 1200 bytes of an ArchiveHeader and the fields this program uses. Text fields are
// GB2312 bytes as stored; Gb2312Text turns them into UTF-8.
class ArchiveHeader {
public:
    using Bytes = std::array<std::uint8_t, PictureArchive::HeaderSize>;

    static constexpr std::size_t KindTagOffset = 0, KindTagCapacity = 3;
    static constexpr std::size_t TitleOffset = 4, TitleCapacity = 50;
    static constexpr std::size_t AboutTextOffset = 55, AboutTextCapacity = 1024;
    static constexpr std::size_t FormatNameOffset = 1106, FormatNameCapacity = 4;
    static constexpr std::size_t ExtractLockedOffset = 1111;
    static constexpr std::size_t RecordCountOffset = 1120;
    static constexpr std::size_t FontNameOffset = 1132, FontNameCapacity = 40;
    static constexpr std::size_t ArchiveStartOffset = 1172;

    ArchiveHeader() { bytes_.fill(0); }
    explicit ArchiveHeader(const Bytes& bytes) : bytes_(bytes) {}

    // A header with the sample values in its reserved fields and the given ones.
    // Text longer than its field is cut; the writer checks lengths before.
    static ArchiveHeader Make(const std::string& titleGb, const std::string& aboutGb,
                              bool extractLocked, std::int32_t recordCount,
                              std::int32_t archiveStart);

    const Bytes& bytes() const { return bytes_; }

    // The short string's text: its length byte, capped at the capacity.
    std::string titleBytes() const;
    // The bytes up to the first zero byte, all 1024 when there is none.
    std::string aboutTextBytes() const;
    // Any non-zero byte means the viewer may not write the pictures out.
    bool extractLocked() const { return bytes_[ExtractLockedOffset] != 0; }
    std::int32_t recordCount() const { return PictureArchive::ReadInt32(bytes_, RecordCountOffset); }
    std::int32_t archiveStart() const { return PictureArchive::ReadInt32(bytes_, ArchiveStartOffset); }

private:
    Bytes bytes_;
};

} // namespace vistrel
