#pragma once

#include "platform/files/ReadOnlyFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace vistrel {

// Room for one read at a time, kept from one read to the next. A show reads picture
// after picture of about the same size; fresh memory for each would be zeroed and
// faulted in page by page, which on a virtual machine costs more than the read.
class ReadBuffer {
public:
    // `size` bytes of `file` from `offset`, valid until the next read into this buffer.
    // Raises FileError as ReadOnlyFile::readAt does.
    std::span<const std::uint8_t> read(const ReadOnlyFile& file, std::int64_t offset, std::size_t size);

private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t capacity_ = 0;
};

} // namespace vistrel
