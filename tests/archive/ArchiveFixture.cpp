/*
 * Puts a test archive together as program bytes, header, directory of records, picture data and a
 * second copy of the header. The offset functions find their way from the end of the file: the
 * copy there holds the archive's start, which leads to the first header and from there to the
 * records.
 */
#include "tests/archive/ArchiveFixture.h"

#include "archive/ArchiveHeader.h"
#include "archive/PictureRecord.h"

#include <algorithm>
#include <numeric>

namespace vistrel::test {

using PictureArchive::HeaderSize;
using PictureArchive::RecordSize;

std::vector<std::uint8_t> ArchiveFixture::build() const
{
    const auto start = std::int32_t(program.size());
    const auto count = std::int32_t(pictures.size());
    ArchiveHeader header = ArchiveHeader::Make(titleGb, aboutGb, false, count, start);
    ArchiveHeader::Bytes headerBytes = header.bytes();
    // Written as a raw byte, so a test can store values other than 0 and 1.
    headerBytes[ArchiveHeader::ExtractLockedOffset] = extractLocked;

    std::vector<int> order(pictures.size());
    std::iota(order.begin(), order.end(), 0);
    if (dataInReverseOrder)
        std::reverse(order.begin(), order.end());
    std::vector<std::int32_t> offsets(pictures.size());
    // Data offsets count from the first header, not from the start of the file, so the program's
    // size is left out.
    std::int32_t offset = std::int32_t(HeaderSize + RecordSize * pictures.size());
    // With sizes 10, 20 and 30 in reverse order, record 2 gets the base offset, record 1 base + 30
    // and record 0 base + 50. The data below must be appended in this same order.
    for (int i : order) {
        offsets[std::size_t(i)] = offset;
        offset += std::int32_t(pictures[std::size_t(i)].size());
    }

    std::vector<std::uint8_t> file = program;
    file.insert(file.end(), headerBytes.begin(), headerBytes.end());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        auto record = PictureRecord::Make("", offsets[i], std::int32_t(pictures[i].size())).bytes();
        file.insert(file.end(), record.begin(), record.end());
    }
    for (int i : order)
        file.insert(file.end(), pictures[std::size_t(i)].begin(), pictures[std::size_t(i)].end());
    file.insert(file.end(), headerBytes.begin(), headerBytes.end());
    return file;
}

std::size_t HeaderCopyOffset(const std::vector<std::uint8_t>& file)
{
    return file.size() - HeaderSize;
}

std::size_t FirstHeaderOffset(const std::vector<std::uint8_t>& file)
{
    return std::size_t(PictureArchive::ReadInt32(file, HeaderCopyOffset(file) + ArchiveHeader::ArchiveStartOffset));
}

std::size_t RecordOffset(const std::vector<std::uint8_t>& file, int index)
{
    return FirstHeaderOffset(file) + HeaderSize + RecordSize * std::size_t(index);
}

void PokeInt32(std::vector<std::uint8_t>& file, std::size_t offset, std::int32_t value)
{
    PictureArchive::WriteInt32(file, offset, value);
}

void PokeHeaderInt32(std::vector<std::uint8_t>& file, std::size_t fieldOffset, std::int32_t value)
{
    // Found before anything is written: if the field is the archive's start itself, the changed
    // copy would lead to the wrong place.
    std::size_t first = FirstHeaderOffset(file);
    PokeInt32(file, HeaderCopyOffset(file) + fieldOffset, value);
    PokeInt32(file, first + fieldOffset, value);
}

} // namespace vistrel::test
