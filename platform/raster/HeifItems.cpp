#include "platform/raster/HeifItems.h"

#include <algorithm>

namespace vistrel {

namespace {

using Bytes = std::span<const std::uint8_t>;

// An unsigned big-endian number of `size` bytes (0 to 8) at `at`; the caller checks bounds.
std::uint64_t bigEndian(Bytes data, std::size_t at, std::size_t size)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value = value << 8 | data[at + i];
    return value;
}

// A reader of big-endian fields that goes dead at the end of its data.
class Fields {
public:
    explicit Fields(Bytes data) : data_(data) {}

    std::uint64_t take(std::size_t size)
    {
        if (!ok_ || size > 8 || data_.size() - at_ < size) {
            ok_ = false;
            return 0;
        }
        const std::uint64_t value = bigEndian(data_, at_, size);
        at_ += size;
        return value;
    }
    std::string_view fourCc()
    {
        if (!ok_ || data_.size() - at_ < 4) {
            ok_ = false;
            return {};
        }
        at_ += 4;
        return {reinterpret_cast<const char*>(data_.data() + at_ - 4), 4};
    }
    bool ok() const { return ok_; }
    Bytes rest() const { return data_.subspan(at_); }

private:
    Bytes data_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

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
        Fields head(data_.subspan(at_));
        std::uint64_t size = head.take(4);
        const std::string_view type = head.fourCc();
        std::size_t header = 8;
        if (size == 1) {
            size = head.take(8);
            header = 16;
        } else if (size == 0) {
            size = data_.size() - at_;
        }
        if (!head.ok() || size < header || size > data_.size() - at_)
            return std::nullopt;
        const Box box{type, data_.subspan(at_ + header, std::size_t(size) - header)};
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

// A full box's body after its version and flags; sets `version`.
Bytes afterVersion(Bytes body, std::uint64_t& version)
{
    Fields fields(body);
    version = fields.take(1);
    fields.take(3);
    return fields.ok() ? fields.rest() : Bytes{};
}

} // namespace

HeifItems::HeifItems(std::span<const std::uint8_t> file) : file_(file)
{
    const auto meta = findBox(file, "meta");
    std::uint64_t version = 0;
    const Bytes children = meta ? afterVersion(meta->body, version) : Bytes{};
    if (const auto pitm = findBox(children, "pitm")) {
        Fields fields(afterVersion(pitm->body, version));
        const auto id = fields.take(version == 0 ? 2 : 4);
        if (fields.ok())
            primary_ = std::uint32_t(id);
    }
    // Every item box there is, should there be more than one: a decoder may take any of
    // them, so an item any of them lists is checked.
    Boxes boxes(children);
    while (const auto box = boxes.next()) {
        if (box->type == "iinf")
            readItemTypes(box->body);
        else if (box->type == "iloc")
            readExtents(box->body);
        else if (box->type == "idat" && idat_.empty())
            idat_ = box->body;
    }
}

void HeifItems::readItemTypes(Bytes iinf)
{
    std::uint64_t version = 0;
    Fields head(afterVersion(iinf, version));
    head.take(version == 0 ? 2 : 4); // the entry count: the boxes say it again
    if (!head.ok())
        return;
    Boxes entries(head.rest());
    while (const auto entry = entries.next()) {
        std::uint64_t entryVersion = 0;
        Fields infe(afterVersion(entry->body, entryVersion));
        if (entry->type != "infe" || entryVersion < 2)
            continue; // no item types before version 2
        const auto id = infe.take(entryVersion == 2 ? 2 : 4);
        infe.take(2); // protection
        const std::string_view type = infe.fourCc();
        if (infe.ok())
            items_.push_back({std::uint32_t(id), type});
    }
}

void HeifItems::readExtents(Bytes iloc)
{
    std::uint64_t version = 0;
    Fields f(afterVersion(iloc, version));
    const auto sizes = f.take(2);
    const std::size_t offsetSize = sizes >> 12, lengthSize = sizes >> 8 & 15, baseSize = sizes >> 4 & 15;
    const std::size_t indexSize = version == 1 || version == 2 ? sizes & 15 : 0;
    if (lengthSize == 0)
        return; // lengths of "to the end" (and extents that take no room)
    const auto count = f.take(version < 2 ? 2 : 4);
    for (std::uint64_t i = 0; i < count && f.ok(); ++i) {
        Extent extent;
        extent.id = std::uint32_t(f.take(version < 2 ? 2 : 4));
        extent.method = version == 1 || version == 2 ? f.take(2) & 15 : 0;
        f.take(2); // data reference
        const auto base = f.take(baseSize);
        const auto extents = f.take(2);
        for (std::uint64_t e = 0; e < extents && f.ok(); ++e) {
            f.take(indexSize);
            extent.offset = base + f.take(offsetSize);
            extent.length = f.take(lengthSize);
        }
        extent.single = extents == 1;
        if (f.ok())
            extents_.push_back(extent);
    }
}

std::string_view HeifItems::typeOf(std::uint32_t id) const
{
    const auto item = std::find_if(items_.begin(), items_.end(), [id](const Item& i) { return i.id == id; });
    return item == items_.end() ? std::string_view{} : item->type;
}

std::vector<std::uint32_t> HeifItems::itemsOfType(std::string_view type) const
{
    std::vector<std::uint32_t> ids;
    for (const Item& item : items_)
        if (item.type == type)
            ids.push_back(item.id);
    return ids;
}

std::span<const std::uint8_t> HeifItems::data(std::uint32_t id) const
{
    const auto extent = std::find_if(extents_.begin(), extents_.end(), [id](const Extent& e) { return e.id == id; });
    if (extent == extents_.end() || !extent->single || extent->method > 1)
        return {};
    const Bytes from = extent->method == 0 ? file_ : idat_;
    if (extent->offset > from.size() || extent->length > from.size() - extent->offset)
        return {};
    return from.subspan(std::size_t(extent->offset), std::size_t(extent->length));
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> HeifItems::canvasOf(std::uint32_t id) const
{
    const std::string_view type = typeOf(id);
    if (type != "grid" && type != "iovl")
        return std::nullopt;
    Fields f(data(id));
    f.take(1); // version
    const auto flags = f.take(1);
    if (type == "grid")
        f.take(2); // rows and columns
    else
        f.take(8); // the fill colour
    const std::size_t fieldSize = flags & 1 ? 4 : 2;
    const auto width = f.take(fieldSize), height = f.take(fieldSize);
    if (!f.ok())
        return std::nullopt;
    return std::pair(std::uint32_t(width), std::uint32_t(height));
}

} // namespace vistrel
