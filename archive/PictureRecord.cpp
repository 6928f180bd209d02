/*
 * Builds one 124-byte directory record from zeroed bytes, so bytes it does not write stay zero.
 */
#include "archive/PictureRecord.h"

#include <algorithm>

namespace vistrel {

namespace {

constexpr std::size_t ColourOffset = 116;
constexpr std::int32_t SampleColour = 0x00FFFFFF;

} // namespace

PictureRecord PictureRecord::Make(const std::string& note, std::int32_t dataOffset, std::int32_t dataSize)
{
    using namespace PictureArchive;
    Bytes bytes{};
    // A longer note is cut to 99 bytes: with its length byte it fills bytes 0 to 99, clear of the
    // data offset at 104.
    std::size_t length = std::min(note.size(), NoteCapacity);
    bytes[NoteOffset] = static_cast<std::uint8_t>(length);
    std::copy_n(note.begin(), length, bytes.begin() + NoteOffset + 1);
    WriteInt32(bytes, DataOffsetOffset, dataOffset);
    WriteInt32(bytes, DataSizeOffset, dataSize);
    WriteInt32(bytes, ColourOffset, SampleColour);
    return PictureRecord(bytes);
}

} // namespace vistrel
