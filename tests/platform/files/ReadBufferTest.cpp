/*
 * Reads stretches of temporary files through a ReadBuffer and compares them with the bytes written
 * there. One buffer serves a whole series of reads, so bytes left over from an earlier read would
 * show up in a later one.
 */
#include "platform/files/FileError.h"
#include "platform/files/ReadBuffer.h"

#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace vistrel {
namespace {

TEST(ReadBuffer, ReadsGiveTheFilesBytesWhetherTheBufferGrowsOrIsReused)
{
    test::TempDir dir;
    std::vector<std::uint8_t> bytes(5000);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t(0));
    test::WriteBytes(dir.file("data"), bytes);
    const ReadOnlyFile file(dir.file("data"));
    ReadBuffer buffer;
    // The sizes go up, down and up again (100, 4990, 7, 4999). The last read asks for nothing at
    // the very end of the file and must give an empty span, not an error.
    const struct {
        std::int64_t offset;
        std::size_t size;
    } reads[] = {{0, 100}, {10, 4990}, {4000, 7}, {1, 4999}, {5000, 0}};
    for (const auto& read : reads) {
        const std::span<const std::uint8_t> got = buffer.read(file, read.offset, read.size);
        EXPECT_EQ(std::vector<std::uint8_t>(got.begin(), got.end()),
                  std::vector<std::uint8_t>(bytes.begin() + read.offset, bytes.begin() + read.offset + read.size))
            << read.offset << " + " << read.size;
    }
}

TEST(ReadBuffer, AReadPastTheEndNamesTheFile)
{
    test::TempDir dir;
    test::WriteBytes(dir.file("short"), std::vector<std::uint8_t>(10, 1));
    const ReadOnlyFile file(dir.file("short"));
    ReadBuffer buffer;
    try {
        // 4 + 7 is 11, one byte more than the file holds.
        buffer.read(file, 4, 7);
        FAIL() << "read past the end";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("short"), std::string::npos) << error.what();
    }
}

} // namespace
} // namespace vistrel
