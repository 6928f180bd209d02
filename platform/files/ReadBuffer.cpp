#include "platform/files/ReadBuffer.h"

namespace vistrel {

std::span<const std::uint8_t> ReadBuffer::read(const ReadOnlyFile& file, std::int64_t offset, std::size_t size)
{
    if (size > capacity_) {
        // An eighth more: the next picture is often a little larger than this one.
        bytes_.reset();
        capacity_ = size + size / 8;
        bytes_ = std::make_unique_for_overwrite<std::uint8_t[]>(capacity_);
    }
    const std::span<std::uint8_t> bytes(bytes_.get(), size);
    file.readAt(offset, bytes);
    return bytes;
}

} // namespace vistrel
