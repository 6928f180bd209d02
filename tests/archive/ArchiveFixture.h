#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vistrel::test {

// Builds the bytes of a file with an archive appended, field by field, so that tests
// can lay the data out in any order and damage any field.
struct ArchiveFixture {
    std::vector<std::uint8_t> program = std::vector<std::uint8_t>(3000, 0x90);
    std::string titleGb;
    std::string aboutGb;
    std::uint8_t extractLocked = 0;
    std::vector<std::vector<std::uint8_t>> pictures;   // record i's data
    bool dataInReverseOrder = false;

    std::vector<std::uint8_t> build() const;
};

// Offsets into a built file, for damaging it.
std::size_t FirstHeaderOffset(const std::vector<std::uint8_t>& file);
std::size_t HeaderCopyOffset(const std::vector<std::uint8_t>& file);
std::size_t RecordOffset(const std::vector<std::uint8_t>& file, int index);

void PokeInt32(std::vector<std::uint8_t>& file, std::size_t offset, std::int32_t value);
// Sets a header field in both headers, so that they still match.
void PokeHeaderInt32(std::vector<std::uint8_t>& file, std::size_t fieldOffset, std::int32_t value);

} // namespace vistrel::test
