#include "platform/raster/ExifBlock.h"

#include <cstring>
#include <optional>
#include <string_view>

namespace vistrel {

namespace {

using Bytes = std::span<const std::uint8_t>;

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

bool isTiffHeader(Bytes data) { return hasAt(data, 0, {"II*\0", 4}) || hasAt(data, 0, {"MM\0*", 4}); }

// Some writers put the JPEG segment's "Exif\0\0" before the TIFF structure.
Bytes tiffStructure(Bytes block)
{
    if (hasAt(block, 0, {"Exif\0\0", 6}))
        block = block.subspan(6);
    return isTiffHeader(block) ? block : Bytes{};
}

// A reader of big-endian fields that goes dead at the end of its data.
class Fields {
public:
    explicit Fields(Bytes data) : data_(data) {}

    std::uint64_t take(std::size_t size)
    {
        if (!ok_ || data_.size() - at_ < size) {
            ok_ = false;
            return 0;
        }
        const std::uint64_t value = bigEndian(data_, at_, size);
        at_ += size;
        return value;
    }
    bool ok() const { return ok_; }
    std::size_t at() const { return at_; }

private:
    Bytes data_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

Bytes pngExif(Bytes file)
{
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
        at += 8 + std::size_t(length) + (length & 1);
    }
    return {};
}

// One ISO base media box: its type and what it holds.
struct Box {
    std::string_view type;
    Bytes body;
};

// The boxes of `data` one after another; stops at the first one that does not fit.
class Boxes {
public:
    explicit Boxes(Bytes data) : data_(data) {}

    std::optional<Box> next()
    {
        if (data_.size() - at_ < 8)
            return std::nullopt;
        std::uint64_t size = bigEndian(data_, at_, 4);
        std::size_t header = 8;
        if (size == 1) {
            if (data_.size() - at_ < 16)
                return std::nullopt;
            size = bigEndian(data_, at_ + 8, 8);
            header = 16;
        } else if (size == 0) {
            size = data_.size() - at_;
        }
        if (size < header || size > data_.size() - at_)
            return std::nullopt;
        const Box box{{reinterpret_cast<const char*>(data_.data() + at_ + 4), 4},
                      data_.subspan(at_ + header, std::size_t(size) - header)};
        at_ += std::size_t(size);
        return box;
    }

private:
    Bytes data_;
    std::size_t at_ = 0;
};

std::optional<Box> findBox(Bytes data, std::string_view type)
{
    Boxes boxes(data);
    while (const auto box = boxes.next())
        if (box->type == type)
            return box;
    return std::nullopt;
}

// The id of the item of type "Exif" in an item information box.
std::optional<std::uint32_t> exifItemId(Bytes iinf)
{
    Fields head(iinf);
    const auto version = head.take(1);
    head.take(3);
    head.take(version == 0 ? 2 : 4); // the entry count: the boxes say it again
    if (!head.ok())
        return std::nullopt;
    Boxes entries(iinf.subspan(head.at()));
    while (const auto entry = entries.next()) {
        if (entry->type != "infe")
            continue;
        Fields infe(entry->body);
        const auto entryVersion = infe.take(1);
        infe.take(3);
        if (entryVersion < 2)
            continue; // no item types before version 2
        const auto id = infe.take(entryVersion == 2 ? 2 : 4);
        infe.take(2); // protection
        if (infe.ok() && hasAt(entry->body, infe.at(), "Exif"))
            return std::uint32_t(id);
    }
    return std::nullopt;
}

// Where item `id` lies in the file, by the item location box: one extent, at a file
// offset (construction method 0).
std::optional<std::pair<std::uint64_t, std::uint64_t>> itemExtent(Bytes iloc, std::uint32_t id)
{
    Fields f(iloc);
    const auto version = f.take(1);
    f.take(3);
    const auto sizes = f.take(2);
    const std::size_t offsetSize = sizes >> 12, lengthSize = sizes >> 8 & 15, baseSize = sizes >> 4 & 15;
    const std::size_t indexSize = version == 1 || version == 2 ? sizes & 15 : 0;
    if (lengthSize == 0)
        return std::nullopt; // a length of "to the end" (and extents that take no room)
    const auto count = f.take(version < 2 ? 2 : 4);
    for (std::uint64_t i = 0; i < count && f.ok(); ++i) {
        const auto itemId = f.take(version < 2 ? 2 : 4);
        const auto method = version == 1 || version == 2 ? f.take(2) & 15 : 0;
        f.take(2); // data reference
        const auto base = f.take(baseSize);
        const auto extents = f.take(2);
        std::uint64_t offset = 0, length = 0;
        for (std::uint64_t e = 0; e < extents && f.ok(); ++e) {
            f.take(indexSize);
            offset = f.take(offsetSize);
            length = f.take(lengthSize);
        }
        if (f.ok() && itemId == id)
            return method == 0 && extents == 1 ? std::optional(std::pair(base + offset, length)) : std::nullopt;
    }
    return std::nullopt;
}

Bytes heifExif(Bytes file)
{
    const auto meta = findBox(file, "meta");
    if (!meta || meta->body.size() < 4)
        return {};
    const Bytes children = meta->body.subspan(4);
    const auto iinf = findBox(children, "iinf");
    const auto iloc = findBox(children, "iloc");
    const auto id = iinf ? exifItemId(iinf->body) : std::nullopt;
    const auto extent = id && iloc ? itemExtent(iloc->body, *id) : std::nullopt;
    if (!extent || extent->first > file.size() || extent->second > file.size() - extent->first
        || extent->second < 4)
        return {};
    // The item starts with the offset of the TIFF header after its first four bytes.
    const Bytes item = file.subspan(std::size_t(extent->first), std::size_t(extent->second));
    const std::uint64_t headerAt = bigEndian(item, 0, 4);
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
