/*
 * Finds the TIFF structure that holds a picture's Exif data. The leading signature picks the
 * container, whose walker locates the Exif payload and passes it through tiffStructure, which
 * drops an optional prefix and checks the byte-order mark. Data that is cut short, lacks Exif or
 * has an unknown signature gives an empty span. Nothing is copied here, so the caller's bytes must
 * outlive the result.
 */
#include "platform/raster/ExifBlock.h"

#include "platform/raster/HeifItems.h"

#include <cstring>
#include <vector>
#include <string_view>

namespace vistrel {

namespace {

using Bytes = std::span<const std::uint8_t>;

// Testing `at` first keeps the subtraction from wrapping, so any offset may be passed.
bool hasAt(Bytes data, std::size_t at, std::string_view text)
{
    return at <= data.size() && data.size() - at >= text.size() && std::memcmp(data.data() + at, text.data(), text.size()) == 0;
}

// An unsigned big-endian number of `size` bytes (0 to 8) at `at`; the caller checks bounds.
std::uint64_t bigEndian(Bytes data, std::size_t at, std::size_t size)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value = value << 8 | data[at + i];
    return value;
}

std::uint32_t littleEndian32(Bytes data, std::size_t at)
{
    return std::uint32_t(data[at]) | std::uint32_t(data[at + 1]) << 8 | std::uint32_t(data[at + 2]) << 16
        | std::uint32_t(data[at + 3]) << 24;
}

// The lengths are explicit because a plain literal would end at its zero byte, cutting "MM\0*" to
// two characters.
bool isTiffHeader(Bytes data) { return hasAt(data, 0, {"II*\0", 4}) || hasAt(data, 0, {"MM\0*", 4}); }

// Some writers put the JPEG segment's "Exif\0\0" before the TIFF structure.
Bytes tiffStructure(Bytes block)
{
    if (hasAt(block, 0, {"Exif\0\0", 6}))
        block = block.subspan(6);
    return isTiffHeader(block) ? block : Bytes{};
}

Bytes pngExif(Bytes file)
{
    // A chunk is length, type, data and checksum, 12 bytes besides the data: a 13-byte chunk at 8
    // puts the next at 33.
    for (std::size_t at = 8; at <= file.size() && file.size() - at >= 12;) {
        const std::uint64_t length = bigEndian(file, at, 4);
        if (length > file.size() - at - 12)
            return {};
        if (hasAt(file, at + 4, "eXIf"))
            return tiffStructure(file.subspan(at + 8, length));
        if (hasAt(file, at + 4, "IEND"))
            return {};
        at += 12 + length;
    }
    return {};
}

Bytes webpExif(Bytes file)
{
    for (std::size_t at = 12; at <= file.size() && file.size() - at >= 8;) { // a pad byte may pass the end
        const std::uint32_t length = littleEndian32(file, at + 4);
        if (length > file.size() - at - 8)
            return {};
        if (hasAt(file, at, "EXIF"))
            return tiffStructure(file.subspan(at + 8, length));
        // Odd payloads are padded to an even length: 5 bytes at offset 12 put the next chunk at 12
        // + 8 + 5 + 1 = 26.
        at += 8 + std::size_t(length) + (length & 1);
    }
    return {};
}

// The Exif item starts with the offset of the TIFF header after its first four bytes.
Bytes heifExif(Bytes file)
{
    const HeifItems items(file);
    const std::vector<std::uint32_t> ids = items.itemsOfType("Exif");
    const Bytes item = ids.empty() ? Bytes{} : items.data(ids.front());
    if (item.size() < 4)
        return {};
    const std::uint64_t headerAt = bigEndian(item, 0, 4);
    // The offset counts from after its own four bytes, so 6 means the header starts at byte 10 of
    // the item.
    return headerAt <= item.size() - 4 ? tiffStructure(item.subspan(4 + std::size_t(headerAt))) : Bytes{};
}

} // namespace

std::span<const std::uint8_t> exifBlockIn(std::span<const std::uint8_t> head)
{
    if (isTiffHeader(head))
        return head;
    if (hasAt(head, 0, "\x89PNG\r\n\x1a\n"))
        return pngExif(head);
    if (hasAt(head, 0, "RIFF") && hasAt(head, 8, "WEBP"))
        return webpExif(head);
    if (hasAt(head, 4, "ftyp"))
        return heifExif(head);
    return {};
}

} // namespace vistrel
