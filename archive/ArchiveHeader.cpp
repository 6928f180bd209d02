/*
 * Builds the fixed 1200-byte header block and takes its texts back out. Make starts from zeroed
 * bytes and writes fields at fixed offsets, so whatever it does not write stays zero. Both text
 * readers stop at the end of their field whatever the stored bytes say, so a damaged header cannot
 * lead them past the array.
 */
#include "archive/ArchiveHeader.h"

#include <algorithm>

namespace vistrel {

namespace {

// The sample values a writer puts into the fields this program does not read.
constexpr std::size_t ColourOffset = 1112;
constexpr std::size_t IntervalOffset = 1116;
constexpr std::size_t ModeOffset = 1124;
constexpr std::size_t FontSizeOffset = 1128;
constexpr std::size_t FlagsOffset = 1196;
constexpr std::int32_t SampleColour = 0x00FFFFFF;
constexpr std::int32_t SampleInterval = 3500;
constexpr std::int32_t SampleFontSize = 9;
constexpr std::string_view SampleKindTag = "JPC";
constexpr std::string_view SampleFormatName = "jpeg";
constexpr std::string_view SampleFontName = "\xCB\xCE\xCC\xE5";    // SimSun's name in GB2312

// Takes capacity + 1 bytes, the length byte first: the title at 4 with 50 characters ends at byte
// 54, just before the about text at 55.
void PutShortString(ArchiveHeader::Bytes& bytes, std::size_t offset, std::size_t capacity, std::string_view text)
{
    std::size_t length = std::min(text.size(), capacity);
    bytes[offset] = static_cast<std::uint8_t>(length);
    std::copy_n(text.begin(), length, bytes.begin() + std::ptrdiff_t(offset + 1));
}

// Writes no length and no terminator; shorter text is ended by the zeros already in `bytes`.
void PutText(ArchiveHeader::Bytes& bytes, std::size_t offset, std::size_t capacity, std::string_view text)
{
    std::copy_n(text.begin(), std::min(text.size(), capacity), bytes.begin() + std::ptrdiff_t(offset));
}

} // namespace

ArchiveHeader ArchiveHeader::Make(const std::string& titleGb, const std::string& aboutGb, bool extractLocked,
                                  std::int32_t recordCount, std::int32_t archiveStart)
{
    using namespace PictureArchive;
    Bytes bytes{};
    PutShortString(bytes, KindTagOffset, KindTagCapacity, SampleKindTag);
    PutShortString(bytes, TitleOffset, TitleCapacity, titleGb);
    PutText(bytes, AboutTextOffset, AboutTextCapacity, aboutGb);
    PutShortString(bytes, FormatNameOffset, FormatNameCapacity, SampleFormatName);
    bytes[ExtractLockedOffset] = extractLocked ? 1 : 0;
    WriteInt32(bytes, ColourOffset, SampleColour);
    WriteInt32(bytes, IntervalOffset, SampleInterval);
    WriteInt32(bytes, RecordCountOffset, recordCount);
    WriteInt32(bytes, ModeOffset, 0);
    WriteInt32(bytes, FontSizeOffset, SampleFontSize);
    // One byte short of the field, so that byte 1171 stays zero and ends even the longest name.
    PutText(bytes, FontNameOffset, FontNameCapacity - 1, SampleFontName);
    WriteInt32(bytes, ArchiveStartOffset, archiveStart);
    bytes[FlagsOffset] = 1;
    bytes[FlagsOffset + 1] = 1;
    return ArchiveHeader(bytes);
}

std::string ArchiveHeader::titleBytes() const
{
    // The length byte can say up to 255 but the field holds 50: a stored 200 is read as 50.
    std::size_t length = std::min<std::size_t>(bytes_[TitleOffset], TitleCapacity);
    const auto* start = bytes_.data() + TitleOffset + 1;
    return std::string(start, start + length);
}

std::string ArchiveHeader::aboutTextBytes() const
{
    const auto* start = bytes_.data() + AboutTextOffset;
    const auto* end = std::find(start, start + AboutTextCapacity, std::uint8_t(0));
    return std::string(start, end);
}

} // namespace vistrel
